#pragma once
// Where the DXF bytes come from: a file for the program, a string for tests and
// fuzzing. Reads are positioned, so the group reader keeps its own window and
// seeks cost nothing when they land inside it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnovex {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Copies up to `size` bytes starting at `offset` into `buffer`. Returns the
  // number of bytes copied, 0 at the end of the data, -1 on a read error.
  virtual int64_t readAt(int64_t offset, char* buffer, size_t size) = 0;
  // Text of the last read error, for the diagnostic.
  virtual std::string errorText() const { return "read error"; }
  // The number of bytes there are to read, or -1 when that is not known.
  // Reads may come from several threads at once.
  virtual int64_t size() const { return -1; }
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  int64_t readAt(int64_t offset, char* buffer, size_t size) override;
  int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }

 private:
  std::string bytes_;
};

// A DXF file opened read-only; closes it on destruction.
class FileSource : public ByteSource {
 public:
  FileSource() = default;
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool open(const std::string& path);  // false with errno set
  void close();
  int descriptor() const { return fd_; }
  int64_t readAt(int64_t offset, char* buffer, size_t size) override;
  std::string errorText() const override;
  int64_t size() const override;

 private:
  int fd_ = -1;
  std::atomic<int> lastErrno_{0};
};

}  // namespace tarnovex
