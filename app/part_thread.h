#pragma once
// The threads that convert parts ahead. A thread made the usual way takes a
// stack of the size the process limits give (8 MB of address space each on
// many systems), which the C library keeps mapped for later threads once the
// thread has ended; a part needs far less. So each thread is started on a
// stack of the part's own size that it maps itself, and unmaps once joined,
// giving the address space back to the rest of the conversion. A thread that
// cannot be had is not started.

#include <pthread.h>

#include <cstddef>

namespace tarnovex {

// The stack of a thread converting parts: what the deepest part needs (INSERTs
// nested as deep as the nesting record holds, a failure thrown from the
// deepest of them) with a wide margin; more under the sanitizers, whose
// frames are larger.
size_t partThreadStackBytes();

// The stack of a thread that only makes a system call or two (emptying the
// ORV file): far less.
size_t smallThreadStackBytes();

class PartThread {
 public:
  PartThread() = default;
  PartThread(const PartThread&) = delete;
  PartThread& operator=(const PartThread&) = delete;
  ~PartThread() { join(); }

  // Runs body(arg) on a new thread with a stack of `stackBytes`. False when
  // no thread can be had (no memory for its stack, too many threads): then
  // nothing runs. `body` must not throw.
  bool start(void (*body)(void*), void* arg, size_t stackBytes = partThreadStackBytes());
  // Waits for the thread to end and unmaps its stack; nothing when none runs.
  void join();

 private:
  static void* run(void* self);
  void unmapStack();

  pthread_t thread_{};
  bool running_ = false;
  void* stack_ = nullptr;  // the mapping, its lowest page the guard
  size_t stackMapped_ = 0;
  void (*body_)(void*) = nullptr;
  void* arg_ = nullptr;
};

}  // namespace tarnovex
