/*
 * Serves positioned reads from a string or a file descriptor, with no read position kept between
 * calls.
 */
#include "dxf/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnovex {

int64_t MemorySource::readAt(int64_t offset, char* buffer, size_t size) {
  // Ruling out offsets at or past the end keeps the subtraction below from wrapping; of 10 bytes,
  // offset 8 and size 5 give 2.
  if (offset < 0 || static_cast<uint64_t>(offset) >= bytes_.size()) return 0;
  size_t available = bytes_.size() - static_cast<size_t>(offset);
  size_t n = size < available ? size : available;
  std::memcpy(buffer, bytes_.data() + offset, n);
  return static_cast<int64_t>(n);
}

FileSource::~FileSource() { close(); }

bool FileSource::open(const std::string& path) {
  close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

void FileSource::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int64_t FileSource::readAt(int64_t offset, char* buffer, size_t size) {
  for (;;) {
    // pread leaves the descriptor's own offset alone, so threads can share it; a call interrupted
    // by a signal is repeated.
    ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    lastErrno_ = errno;
    return -1;
  }
}

std::string FileSource::errorText() const {
  const int error = lastErrno_;
  return error != 0 ? std::strerror(error) : "read error";
}

int64_t FileSource::size() const {
  struct stat status {};
  // For a pipe or a device st_size does not tell how much can be read.
  if (fd_ < 0 || fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  return static_cast<int64_t>(status.st_size);
}

}  // namespace tarnovex
