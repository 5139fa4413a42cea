#pragma once
// The ORV bytes of one part of the ENTITIES section converted ahead on a
// thread of its own: kept in blocks until the parts before it are written.
// The thread converting writes; the thread writing the ORV file takes the
// full blocks as they come, and the last one once the part is done.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "orv/output_sink.h"

namespace tarnovex {

// What the writing side and the converting side share: one lock, the wake-up
// of the writer and that of a part waiting for room.
// `aheadLimit` bounds the bytes all parts ahead keep together. The blocks
// no part uses wait in `spareBlocks` for the next part: they are taken once
// and kept, so that the memory of a conversion does not drift as parts come
// and go.
struct ChunkSignals {
  explicit ChunkSignals(size_t limit) : aheadLimit(limit) {}
  std::mutex lock;
  std::condition_variable writerWake;
  std::condition_variable roomWake;
  const size_t aheadLimit;
  // Under the lock:
  size_t aheadBytes = 0;
  std::vector<std::unique_ptr<char[]>> spareBlocks;

  // Keeps a block no part uses among the spare ones (under the lock); when
  // there is no memory to keep it there, it is let go.
  void keepSpare(std::unique_ptr<char[]>& block) noexcept;
};

class ChunkSink : public OutputSink {
 public:
  static constexpr size_t kBlockSize = size_t{1} << 15;

  // `limit`: the bytes kept before a part ahead gives up (a part whose bytes
  // are next to be written waits for room instead); while all parts ahead
  // together keep `signals.aheadLimit`, a part ahead waits.
  ChunkSink(ChunkSignals& signals, size_t limit) : signals_(signals), limit_(limit) {}

  // Converting side. Without memory for another block, a part ahead gives
  // up (the write falls short); the part whose bytes are next waits for one
  // of its own blocks that the writing side gives back, and throws
  // std::bad_alloc when none is coming.
  // The free part of the current block is lent to `append`, so that the
  // records go straight into it; what was put there is counted when the sink
  // is next asked (`settle`).
  size_t write(const char* bytes, size_t size) override;
  // Before the part has written anything, the byte to replace is the last one
  // of the parts before it: kept until those are written.
  bool rewriteLast(char byte) override;
  int64_t size() const override {
    return written_ + static_cast<int64_t>(appended());
  }

  // Writing side, under `signals.lock`. The part's bytes are next: from now on
  // a full sink waits instead of giving up. False when it has given up.
  bool makeNext();
  bool isNext() const { return next_; }
  // The sink of a part the writing side converts itself: where it would wait
  // for room, it gives up (only the writing side makes room).
  void giveUpRatherThanWait() { neverWaits_ = true; }
  bool gaveUp() const { return gaveUp_; }
  // The sink is dropped or its part is next: its bytes no longer count among
  // those kept ahead.
  void release() {
    signals_.aheadBytes -= aheadBytes_;
    aheadBytes_ = 0;
    signals_.roomWake.notify_all();
  }
  // The sink is dropped (under the lock): its blocks go back to the spare ones.
  void recycle();
  // Gives the sink the block its first bytes go into (under the lock): a
  // spare one, else a new one; throws std::bad_alloc when none can be had.
  // A sink that has it never lacks a block once its bytes are next.
  void holdBlock();
  // Ready for another part (under the lock, after recycle).
  void reuse() {
    written_ = 0;
    next_ = false;
    gaveUp_ = false;
    cancelled_ = false;
    rewriteBefore_ = false;
    neverWaits_ = false;
  }
  // Wakes a part waiting for room, which then gives up.
  void cancel() {
    cancelled_ = true;
    signals_.roomWake.notify_all();
  }
  // Writes the full blocks (and with `whole`, the part being done, every
  // byte) into `out`, after the byte replaced before the part's start.
  // Takes the lock itself. False when `out` fails.
  bool moveInto(OutputSink& out, bool whole);

 private:
  struct Block {
    std::unique_ptr<char[]> bytes;
    size_t used = 0;
  };
  // Bytes appended into the lent room since the sink last counted (room is
  // lent only in the current block, from its used bytes on).
  size_t appended() const {
    return room_ != nullptr ? static_cast<size_t>(room_ - (current_.bytes.get() + current_.used))
                            : 0;
  }
  // Counts the bytes appended into the lent room (converting side, or the
  // writing side once the part no longer runs).
  void settle() {
    const size_t n = appended();
    current_.used += n;
    written_ += static_cast<int64_t>(n);
  }
  void withdrawRoom() {
    room_ = nullptr;
    roomEnd_ = nullptr;
  }
  // Lends the free part of the current block, none without one.
  void lendRoom() {
    if (current_.bytes) {
      room_ = current_.bytes.get() + current_.used;
      roomEnd_ = current_.bytes.get() + kBlockSize;
    } else {
      withdrawRoom();
    }
  }
  // A full block goes to the writing side; false when the part gives up.
  bool pushCurrent();
  // A block to write into: a spare one, else a new one; false when the part
  // gives up.
  bool takeBlock();
  // A block written out goes back (under the lock): kept for the sink while
  // its bytes are next, else among the spare ones.
  void giveBack(std::unique_ptr<char[]>& block);

  ChunkSignals& signals_;
  size_t limit_;
  Block current_;
  int64_t written_ = 0;
  // Under the lock:
  std::vector<Block> full_;
  std::vector<Block> taken_;  // the blocks being written out, room kept
  // One of the sink's own blocks, written out and kept for it while its
  // bytes are next.
  std::unique_ptr<char[]> ownSpare_;
  size_t fullBytes_ = 0;
  size_t aheadBytes_ = 0;  // of signals_.aheadBytes
  bool next_ = false;
  bool gaveUp_ = false;
  bool cancelled_ = false;
  bool rewriteBefore_ = false;
  bool neverWaits_ = false;
  char rewriteByte_ = 0;
};

// The bytes of a part being read up to where it begins: taken and dropped.
class DroppingSink : public OutputSink {
 public:
  size_t write(const char*, size_t size) override { return size; }
  bool rewriteLast(char) override { return true; }
  int64_t size() const override { return 0; }
};

}  // namespace tarnovex
