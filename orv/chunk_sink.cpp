#include "orv/chunk_sink.h"

#include <cstring>

namespace tarnovex {

size_t ChunkSink::write(const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    if (!current_.bytes) {
      std::lock_guard<std::mutex> hold(signals_.lock);
      if (!signals_.spareBlocks.empty()) {
        current_.bytes = std::move(signals_.spareBlocks.back());
        signals_.spareBlocks.pop_back();
      }
    }
    if (!current_.bytes) current_.bytes = std::make_unique_for_overwrite<char[]>(kBlockSize);
    // A block is handed on only when the next byte does not fit, so that the
    // byte written last is always in the current block.
    if (current_.used == kBlockSize && !pushCurrent()) return done;
    if (!current_.bytes) continue;
    size_t n = size - done;
    if (n > kBlockSize - current_.used) n = kBlockSize - current_.used;
    std::memcpy(current_.bytes.get() + current_.used, bytes + done, n);
    current_.used += n;
    done += n;
    written_ += static_cast<int64_t>(n);
  }
  return done;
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
    signals_.roomWake.wait(hold);
  }
  if (!next_) {
    signals_.aheadBytes += current_.used;
    aheadBytes_ += current_.used;
  }
  fullBytes_ += current_.used;
  full_.push_back(std::move(current_));
  current_ = Block{};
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
  if (whole && current_.used > 0) {
    taken_.push_back(std::move(current_));
    current_ = Block{};
  }
  bool ok = !rewrite || out.rewriteLast(byte);
  for (Block& block : taken_) {
    if (ok && out.write(block.bytes.get(), block.used) < block.used) ok = false;
  }
  std::lock_guard<std::mutex> hold(signals_.lock);
  for (Block& block : taken_) signals_.spareBlocks.push_back(std::move(block.bytes));
  taken_.clear();
  return ok;
}

void ChunkSink::recycle() {
  for (Block& block : full_) signals_.spareBlocks.push_back(std::move(block.bytes));
  full_.clear();
  fullBytes_ = 0;
  if (current_.bytes) signals_.spareBlocks.push_back(std::move(current_.bytes));
  current_ = Block{};
}

}  // namespace tarnovex
