#include "orv/chunk_sink.h"

#include <cstring>
#include <new>

namespace tarnovex {

void ChunkSignals::keepSpare(std::unique_ptr<char[]>& block) noexcept {
  try {
    spareBlocks.push_back(std::move(block));
  } catch (const std::bad_alloc&) {
  }
  block.reset();
}

size_t ChunkSink::write(const char* bytes, size_t size) {
  settle();
  // Lent again once the bytes are in (not while the block may change hands).
  withdrawRoom();
  size_t done = 0;
  while (done < size) {
    if (!current_.bytes && !takeBlock()) break;
    // A block is handed on only when the next byte does not fit, so that the
    // byte written last is always in the current block.
    if (current_.used == kBlockSize && !pushCurrent()) break;
    if (!current_.bytes) continue;
    size_t n = size - done;
    if (n > kBlockSize - current_.used) n = kBlockSize - current_.used;
    std::memcpy(current_.bytes.get() + current_.used, bytes + done, n);
    current_.used += n;
    done += n;
    written_ += static_cast<int64_t>(n);
  }
  lendRoom();
  return done;
}

bool ChunkSink::takeBlock() {
  std::unique_lock<std::mutex> hold(signals_.lock);
  for (;;) {
    if (ownSpare_) {
      current_.bytes = std::move(ownSpare_);
      return true;
    }
    if (!signals_.spareBlocks.empty()) {
      current_.bytes = std::move(signals_.spareBlocks.back());
      signals_.spareBlocks.pop_back();
      return true;
    }
    hold.unlock();
    try {
      current_.bytes = std::make_unique_for_overwrite<char[]>(kBlockSize);
      return true;
    } catch (const std::bad_alloc&) {
    }
    hold.lock();
    if (ownSpare_ || !signals_.spareBlocks.empty()) continue;
    // A part ahead that cannot have the memory is not used: the part before
    // it converts its stretch.
    if (cancelled_ || !next_) {
      gaveUp_ = true;
      return false;
    }
    // The blocks the writing side holds of this part come back when written.
    if (full_.empty() && taken_.empty()) throw std::bad_alloc();
    signals_.roomWake.wait(hold);
  }
}

bool ChunkSink::pushCurrent() {
  std::unique_lock<std::mutex> hold(signals_.lock);
  // Ahead of the part being written, the sink waits while the parts ahead
  // together keep all they may: the parts before them are written meanwhile.
  for (;;) {
    if (cancelled_ || (!next_ && fullBytes_ + current_.used > limit_)) {
      gaveUp_ = true;
      return false;
    }
    if (next_ || signals_.aheadBytes + current_.used <= signals_.aheadLimit) break;
    if (neverWaits_) {
      gaveUp_ = true;
      return false;
    }
    signals_.roomWake.wait(hold);
  }
  // Kept first: without room for it nothing has changed.
  const size_t used = current_.used;
  full_.push_back(std::move(current_));
  current_ = Block{};
  if (!next_) {
    signals_.aheadBytes += used;
    aheadBytes_ += used;
  }
  fullBytes_ += used;
  signals_.writerWake.notify_all();
  // The part being written waits for the writer to take its blocks.
  for (;;) {
    if (cancelled_) {
      gaveUp_ = true;
      return false;
    }
    if (!next_ || fullBytes_ < limit_) return true;
    signals_.roomWake.wait(hold);
  }
}

bool ChunkSink::rewriteLast(char byte) {
  settle();
  if (current_.used > 0) {
    current_.bytes[current_.used - 1] = byte;
    return true;
  }
  std::lock_guard<std::mutex> hold(signals_.lock);
  rewriteBefore_ = true;
  rewriteByte_ = byte;
  return true;
}

bool ChunkSink::makeNext() {
  if (gaveUp_) return false;
  next_ = true;
  release();
  return true;
}

bool ChunkSink::moveInto(OutputSink& out, bool whole) {
  bool rewrite = false;
  char byte = 0;
  {
    std::lock_guard<std::mutex> hold(signals_.lock);
    taken_.swap(full_);
    fullBytes_ = 0;
    rewrite = rewriteBefore_;
    byte = rewriteByte_;
    rewriteBefore_ = false;
    signals_.roomWake.notify_all();
  }
  Block last;
  // Whole: the part no longer runs, and what it appended is counted here.
  if (whole) settle();
  if (whole && current_.used > 0) {
    last = std::move(current_);
    current_ = Block{};
    lendRoom();
  }
  bool ok = !rewrite || out.rewriteLast(byte);
  for (Block& block : taken_) {
    if (ok && out.write(block.bytes.get(), block.used) < block.used) ok = false;
  }
  if (ok && last.used > 0 && out.write(last.bytes.get(), last.used) < last.used) ok = false;
  std::lock_guard<std::mutex> hold(signals_.lock);
  for (Block& block : taken_) giveBack(block.bytes);
  taken_.clear();
  if (last.bytes) giveBack(last.bytes);
  // A part waiting for a block may take one of these.
  signals_.roomWake.notify_all();
  return ok;
}

void ChunkSink::giveBack(std::unique_ptr<char[]>& block) {
  if (next_ && !ownSpare_) {
    ownSpare_ = std::move(block);
  } else {
    signals_.keepSpare(block);
  }
}

void ChunkSink::holdBlock() {
  if (current_.bytes) return;
  if (signals_.spareBlocks.empty()) {
    current_.bytes = std::make_unique_for_overwrite<char[]>(kBlockSize);
  } else {
    current_.bytes = std::move(signals_.spareBlocks.back());
    signals_.spareBlocks.pop_back();
  }
  lendRoom();
}

void ChunkSink::recycle() {
  if (ownSpare_) signals_.keepSpare(ownSpare_);
  for (Block& block : full_) signals_.keepSpare(block.bytes);
  full_.clear();
  fullBytes_ = 0;
  if (current_.bytes) signals_.keepSpare(current_.bytes);
  current_ = Block{};
  lendRoom();
}

}  // namespace tarnovex
