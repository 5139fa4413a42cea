#include "app/part_thread.h"

#include <limits.h>
#include <sys/mman.h>
#include <unistd.h>

namespace tarnovex {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The deepest part, INSERTs nested 64 levels down with an arc and a bulged
// polyline at the bottom and a failure thrown from there, uses 46 KB of stack
// in a release build (the thread's own records at the top included); the
// margin covers unoptimised builds, other compilers and the C library.
// Under AddressSanitizer a thread gets what it gets by default (8 MB).
constexpr size_t kStackBytes = size_t{512} << 10;
constexpr size_t kSanitizedStackBytes = size_t{8} << 20;
constexpr size_t kSmallStackBytes = size_t{64} << 10;

size_t pageBytes() {
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<size_t>(page) : 4096;
}

}  // namespace

size_t partThreadStackBytes() {
  const size_t bytes = kSanitized ? kSanitizedStackBytes : kStackBytes;
  const size_t least = static_cast<size_t>(PTHREAD_STACK_MIN);
  return bytes < least ? least : bytes;
}

size_t smallThreadStackBytes() {
  const size_t bytes = kSanitized ? kSanitizedStackBytes : kSmallStackBytes;
  const size_t least = static_cast<size_t>(PTHREAD_STACK_MIN);
  return bytes < least ? least : bytes;
}

bool PartThread::start(void (*body)(void*), void* arg, size_t stackBytes) {
  if (running_) return false;
  body_ = body;
  arg_ = arg;
  // A stack the thread runs off ends in a page it cannot touch.
  const size_t guard = pageBytes();
  const size_t bytes = (stackBytes + guard - 1) / guard * guard;
  void* mapped = mmap(nullptr, bytes + guard, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mapped == MAP_FAILED) return false;
  stack_ = mapped;
  stackMapped_ = bytes + guard;
  pthread_attr_t attributes;
  bool started = mprotect(stack_, guard, PROT_NONE) == 0 && pthread_attr_init(&attributes) == 0;
  if (started) {
    started = pthread_attr_setstack(&attributes, static_cast<char*>(stack_) + guard, bytes) == 0 &&
              pthread_create(&thread_, &attributes, &PartThread::run, this) == 0;
    pthread_attr_destroy(&attributes);
  }
  running_ = started;
  if (!started) unmapStack();
  return started;
}

void PartThread::join() {
  if (!running_) return;
  pthread_join(thread_, nullptr);
  running_ = false;
  unmapStack();
}

void PartThread::unmapStack() {
  if (stack_ != nullptr) munmap(stack_, stackMapped_);
  stack_ = nullptr;
  stackMapped_ = 0;
}

void* PartThread::run(void* self) {
  auto* thread = static_cast<PartThread*>(self);
  thread->body_(thread->arg_);
  return nullptr;
}

}  // namespace tarnovex
