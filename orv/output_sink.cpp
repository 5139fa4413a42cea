#include "orv/output_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tarnovex {

namespace {

// Below this size emptying a file written over costs less than replacing it.
constexpr off_t kReplacedFrom = off_t{1} << 20;

}  // namespace

size_t MemorySink::write(const char* bytes, size_t size) {
  size_t room = limit_ > bytes_.size() ? limit_ - bytes_.size() : 0;
  size_t n = size < room ? size : room;
  bytes_.append(bytes, n);
  return n;
}

bool MemorySink::rewriteLast(char byte) {
  if (bytes_.empty()) return false;
  bytes_.back() = byte;
  return true;
}

FileSink::~FileSink() {
  if (fd_ >= 0) close();
  if (replacedFd_ >= 0) ::close(replacedFd_);
}

bool FileSink::create(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

bool FileSink::replaceByEmptyFile(const std::string& path) {
  // Only a file that the replacement leaves as it was in all but its bytes: a
  // regular file (not a link to one) with no other name, the user's own,
  // without set-id bits or extended attributes (access lists, labels), whose
  // group the new file can take.
  struct stat old {};
  if (::lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || old.st_nlink != 1 ||
      old.st_uid != ::geteuid() || (old.st_mode & (S_ISUID | S_ISGID | S_ISVTX)) != 0 ||
      old.st_size < kReplacedFrom) {
    return false;
  }
  // Opened for writing, as creating it would open it: a file the user may not
  // write is not replaced either.
  const int held = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (held < 0) return false;
  struct stat opened {};
  const ssize_t attributes = ::flistxattr(held, nullptr, 0);
  if (::fstat(held, &opened) != 0 || opened.st_dev != old.st_dev || opened.st_ino != old.st_ino ||
      (attributes != 0 && !(attributes < 0 && errno == ENOTSUP))) {
    ::close(held);
    return false;
  }
  // The new file is made beside the old one under a name of its own, then
  // takes the old one's name.
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string made = path.substr(0, nameStart) + "." + path.substr(nameStart) + ".XXXXXX";
  const int fd = ::mkostemp(made.data(), O_CLOEXEC);
  if (fd < 0) {
    ::close(held);
    return false;
  }
  struct stat fresh {};
  const bool replaced =
      ::fchmod(fd, old.st_mode & 0777) == 0 && ::fstat(fd, &fresh) == 0 &&
      (fresh.st_gid == old.st_gid || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) &&
      ::rename(made.c_str(), path.c_str()) == 0;
  if (!replaced) {
    ::unlink(made.c_str());
    ::close(fd);
    ::close(held);
    return false;
  }
  fd_ = fd;
  replacedFd_ = held;
  return true;
}

bool FileSink::openToEmpty(const std::string& path) {
  if (replaceByEmptyFile(path)) {
    regular_ = true;
    return true;
  }
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return false;
  // Only a regular file is emptied on creation: other files (a device, a
  // pipe) are written as they are.
  struct stat file {};
  if (::fstat(fd_, &file) == 0 && !S_ISREG(file.st_mode)) return true;
  regular_ = true;
  emptying_.store(kEmptying, std::memory_order_relaxed);
  return true;
}

void FileSink::empty() noexcept {
  if (replacedFd_ >= 0) {
    // Its name taken, the file replaced gives its blocks back as it is closed.
    ::close(replacedFd_);
    replacedFd_ = -1;
  }
  if (emptying_.load(std::memory_order_relaxed) != kEmptying) return;
  int error = 0;
  while (::ftruncate(fd_, 0) != 0) {
    if (errno == EINTR) continue;
    // A file that cannot be shortened is one creating does not shorten either.
    if (errno != EINVAL) error = errno;
    break;
  }
  emptyingErrno_ = error;
  emptying_.store(error == 0 ? kEmptied : kNotEmptied, std::memory_order_release);
  emptying_.notify_all();
}

bool FileSink::awaitEmptied() {
  int state = emptying_.load(std::memory_order_acquire);
  while (state == kEmptying) {
    emptying_.wait(kEmptying, std::memory_order_acquire);
    state = emptying_.load(std::memory_order_acquire);
  }
  if (state == kEmptied) return true;
  if (!failed_) {
    lastErrno_ = emptyingErrno_;
    failed_ = true;
    emptyBuffer();
  }
  return false;
}

bool FileSink::close() {
  // The thread emptying the file is done with it before it is closed.
  bool ok = awaitEmptied();
  ok = flush() && ok;
  if (fd_ >= 0 && ::close(fd_) != 0 && ok) {
    lastErrno_ = errno;
    ok = false;
  }
  fd_ = -1;
  return ok;
}

bool FileSink::flush() {
  if (failed_) return false;
  const size_t used = this->used();
  if (used > 0 && !awaitEmptied()) return false;
  size_t done = 0;
  while (done < used) {
    ssize_t n = ::write(fd_, buffer_ + done, used - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      lastErrno_ = n < 0 ? errno : ENOSPC;
      failed_ = true;
      // Keep what could not be written out of the count, drop it from the buffer.
      flushedSize_ += static_cast<int64_t>(done);
      emptyBuffer();
      return false;
    }
    done += static_cast<size_t>(n);
  }
  flushedSize_ += static_cast<int64_t>(used);
  emptyBuffer();
  if (writeOutStep_ > 0 && flushedSize_ - writtenOut_ >= writeOutStep_) {
    // Only started: the pages are written as the disk takes them. A failure
    // to write them comes to light as it would at closing, that is not at all.
    const int64_t upTo = flushedSize_ / writeOutStep_ * writeOutStep_;
    ::sync_file_range(fd_, static_cast<off_t>(writtenOut_), static_cast<off_t>(upTo - writtenOut_),
                      SYNC_FILE_RANGE_WRITE);
    writtenOut_ = upTo;
  }
  return true;
}

size_t FileSink::write(const char* bytes, size_t size) {
  if (failed_) return 0;
  size_t done = 0;
  while (done < size) {
    if (used() == kBufferSize && !flush()) return 0;
    size_t n = size - done;
    if (n > kBufferSize - used()) n = kBufferSize - used();
    std::memcpy(room_, bytes + done, n);
    room_ += n;
    done += n;
  }
  return done;
}

bool FileSink::rewriteLast(char byte) {
  if (failed_) return false;
  if (used() > 0) {
    room_[-1] = byte;
    return true;
  }
  if (flushedSize_ == 0) return false;
  if (!awaitEmptied()) return false;
  if (::pwrite(fd_, &byte, 1, static_cast<off_t>(flushedSize_ - 1)) == 1) return true;
  lastErrno_ = errno;
  failed_ = true;
  emptyBuffer();
  return false;
}

bool FileSink::restart() {
  if (!awaitEmptied()) return false;
  emptyBuffer();
  if (fd_ < 0) return false;
  if (flushedSize_ > 0 || failed_) {
    // A device that cannot be shortened (EINVAL: a terminal, /dev/null) is
    // rewritten from its start; a pipe cannot be.
    if ((::ftruncate(fd_, 0) != 0 && errno != EINVAL) || ::lseek(fd_, 0, SEEK_SET) < 0) {
      lastErrno_ = errno;
      failed_ = true;
      emptyBuffer();
      return false;
    }
  }
  flushedSize_ = 0;
  writtenOut_ = 0;
  failed_ = false;
  lastErrno_ = 0;
  emptyBuffer();
  return true;
}

std::string FileSink::errorText() const {
  return lastErrno_ != 0 ? std::strerror(lastErrno_) : "write error";
}

}  // namespace tarnovex
