#pragma once
// Where the ORV bytes go: a buffered file for the program, memory for tests.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace tarnovex {

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // Appends bytes; returns how many were accepted (fewer on failure).
  virtual size_t write(const char* bytes, size_t size) = 0;
  // Replaces the byte written last; false on failure.
  virtual bool rewriteLast(char byte) = 0;
  // Pushes buffered bytes out; false on failure.
  virtual bool flush() { return true; }
  // Bytes accepted so far.
  virtual int64_t size() const = 0;
  // Drops every byte accepted so far: the next write goes to the start again
  // and a failure before is forgotten. False when the sink cannot do that.
  virtual bool restart() { return false; }
  virtual std::string errorText() const { return "write error"; }

  // Appends a few bytes as `write` does: straight into the room a sink lends
  // from its buffer when they fit (the record writers append every record
  // this way), else through `write`.
  size_t append(const char* bytes, size_t size) {
    if (size <= static_cast<size_t>(roomEnd_ - room_)) {
      std::memcpy(room_, bytes, size);
      room_ += size;
      return size;
    }
    return write(bytes, size);
  }

 protected:
  // The free part of the sink's buffer that `append` fills: the sink keeps
  // count of what was put there by where `room_` stands. Empty by default.
  char* room_ = nullptr;
  char* roomEnd_ = nullptr;
};

// Collects the bytes in memory; can be told to fail after `limit` bytes.
class MemorySink : public OutputSink {
 public:
  explicit MemorySink(size_t limit = SIZE_MAX) : limit_(limit) {}
  size_t write(const char* bytes, size_t size) override;
  bool rewriteLast(char byte) override;
  int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
  // The limit counts from the new start.
  bool restart() override {
    bytes_.clear();
    return true;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  size_t limit_;
};

// Takes every byte and keeps none.
class NullSink : public OutputSink {
 public:
  size_t write(const char*, size_t size) override {
    size_ += static_cast<int64_t>(size);
    return size;
  }
  bool rewriteLast(char) override { return size_ > 0; }
  int64_t size() const override { return size_; }
  bool restart() override {
    size_ = 0;
    return true;
  }

 private:
  int64_t size_ = 0;
};

// The ORV file, written through a buffer. A failed flush makes every later
// write fail, so the primitive that needed the bytes reports it.
//
// The file is created and emptied at once (`create`), or opened first and
// emptied afterwards on another thread (`openToEmpty`, then `empty`): the
// kernel drops the pages of a large file written over while the conversion
// begins. Nothing reaches the file before it is emptied. A large regular file
// of the user's own with one name is not emptied but replaced at once by a
// new empty file under its name: the old one's blocks are given back on the
// other thread while the conversion writes.
class FileSink : public OutputSink {
 public:
  FileSink() { emptyBuffer(); }
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  bool create(const std::string& path);  // false with errno set
  // Opens the file as `create` does without emptying it, or replaces it by an
  // empty one: `empty` must follow when `workAside`. False with errno set.
  bool openToEmpty(const std::string& path);
  // Whether `empty` has work to do: the file to empty, or the file replaced
  // to let go of.
  bool workAside() const { return !emptyingDone() || replacedFd_ >= 0; }
  // Empties the file `openToEmpty` opened, or lets go of the one it replaced,
  // once, on any one thread.
  void empty() noexcept;
  // Whether the file is emptied, or could not be, by now.
  bool emptyingDone() const { return emptying_.load(std::memory_order_acquire) != kEmptying; }
  // Waits until the file is emptied; false when it could not be (a failure
  // the file would have had when created): the sink then fails every write
  // and `emptyingError` is the errno.
  bool awaitEmptied();
  int emptyingError() const { return emptyingErrno_; }
  // A regular file opened by `openToEmpty` has the kernel start writing its
  // pages out every `bytes` written: what closing the file would start all
  // at once (for a file emptied before) goes on meanwhile.
  void writeOutEvery(int64_t bytes) { writeOutStep_ = regular_ ? bytes : 0; }
  bool close();                          // flushes; false when that fails
  size_t write(const char* bytes, size_t size) override;
  bool rewriteLast(char byte) override;
  bool flush() override;
  int64_t size() const override { return flushedSize_ + static_cast<int64_t>(used()); }
  // Empties the file; a file that cannot be moved back to its start (a pipe)
  // can restart only while nothing has left the buffer.
  bool restart() override;
  std::string errorText() const override;

 private:
  static constexpr size_t kBufferSize = 1 << 16;
  // The bytes in the buffer: everything before the room it lends.
  size_t used() const { return static_cast<size_t>(room_ - buffer_); }
  // The buffer is empty again; after a failure it lends no room, so that
  // every later write fails.
  void emptyBuffer() {
    room_ = buffer_;
    roomEnd_ = failed_ ? buffer_ : buffer_ + kBufferSize;
  }

  static constexpr int kEmptied = 0;
  static constexpr int kEmptying = 1;
  static constexpr int kNotEmptied = 2;

  // Replaces the regular file at `path` by a new empty one when that keeps
  // everything the file was besides its bytes (see openToEmpty); true with
  // fd_ the new file's and replacedFd_ the old one's.
  bool replaceByEmptyFile(const std::string& path);

  int fd_ = -1;
  int replacedFd_ = -1;  // the file replaced, held open until `empty` lets go of it
  std::atomic<int> emptying_{kEmptied};
  int emptyingErrno_ = 0;  // written before emptying_ leaves kEmptying
  bool regular_ = false;
  int64_t writeOutStep_ = 0;
  int64_t writtenOut_ = 0;  // the bytes whose writing out has been started
  bool failed_ = false;
  int lastErrno_ = 0;
  int64_t flushedSize_ = 0;
  char buffer_[kBufferSize];
};

}  // namespace tarnovex
