#include "app/conversion_parts.h"

#include <sched.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "app/carried_state.h"
#include "app/conversion_context.h"
#include "app/part_thread.h"
#include "entities/entity_reader.h"
#include "orv/chunk_sink.h"
#include "orv/output_primitives.h"

namespace tarnovex {

namespace {

// Output a part ahead may keep before it gives up (an INSERT array, say):
// the part before it then converts that stretch itself. All parts ahead keep
// at most kAheadOutputTotal together.
constexpr size_t kAheadOutputLimit = size_t{1} << 20;
constexpr size_t kAheadOutputTotal = size_t{3} << 20;
// The writing thread converts parts ahead of its own only beside this many
// threads at most: beside few its part is a large share of the work (on 2 to
// 4 threads the mixed drawing took a fifth less time), beside many a small
// one, and its part, slower than theirs while the thread also writes, then
// holds up the parts behind it (on 14 threads the 1 GB drawing took 2 to 6 %
// longer).
constexpr int kMostThreadsBesideOwnParts = 5;
// How often the writing thread asks the keyboard while it waits.
constexpr auto kPollInterval = std::chrono::milliseconds(2);

enum class Stop : int { None = 0, Escape = 1, Signal = 2 };

// What a part converted ahead sees of the console: no keyboard and no
// printing of its own; the writing thread tells it to stop.
class PartConsole : public Console {
 public:
  PartConsole(const std::atomic<int>& stop, const std::atomic<bool>& cancelled)
      : stop_(stop), cancelled_(cancelled) {}
  void print(std::string_view) override {}
  int pollKey() override { return stop_ == static_cast<int>(Stop::Escape) ? 27 : -1; }
  bool interrupted() override { return stop_ == static_cast<int>(Stop::Signal) || cancelled_; }

 private:
  const std::atomic<int>& stop_;
  const std::atomic<bool>& cancelled_;
};

enum class PartStatus { Reading, Started, AtLimit, Ended, Failed };

// The kept readings of block entities and the kept arc steps of one thread
// converting parts, lent to the context of the part it converts: they stay
// warm from part to part, where each part's own would start cold and, being
// one of many, small. A reading is keyed by the input position and kind of
// its entity and the unit factor, which the parts of one stretch share, and
// the arc steps by their angles and count: either is the same whichever
// part's context made it. The tables take their memory at their first use.
// Beside few threads they hold twice as much, in the memory that many
// threads' tables and parts take.
constexpr int kMostThreadsWithLargeTables = 7;
struct ThreadTables {
  ThreadTables() = default;
  explicit ThreadTables(bool large)
      : replays(EntityReplays::kThreadBits + (large ? 1 : 0)),
        arcAngles(ArcAngleCache::kThreadKeptBits + (large ? 1 : 0)) {}
  EntityReplays replays{EntityReplays::kThreadBits};
  ArcAngleCache arcAngles{ArcAngleCache::kThreadKeptBits};
};

// A thread's tables in a part's context while the thread converts it; the
// part's own (never used, so holding no memory) meanwhile in their place.
class LentTables {
 public:
  LentTables(ConversionContext& c, ThreadTables& tables) : c_(c), tables_(tables) { exchange(); }
  ~LentTables() { exchange(); }
  LentTables(const LentTables&) = delete;
  LentTables& operator=(const LentTables&) = delete;

 private:
  void exchange() {
    std::swap(c_.replays, tables_.replays);
    std::swap(c_.arcAngles, tables_.arcAngles);
  }
  ConversionContext& c_;
  ThreadTables& tables_;
};

// A part and its context are made once and used again for part after part,
// so that the memory of a conversion does not drift as parts come and go.
struct Part final : ChunkBoundary {
  Part(ChunkSignals& signals, const std::atomic<int>& stop, const PartWork& partWork)
      : work(partWork), sink(signals, kAheadOutputLimit), console(stop, cancelled) {}

  // Makes the part the one for `first` (under the lock).
  void reuseFor(int64_t first) {
    index = first;
    nextIndex = first + 1;
    sink.reuse();
    cancelled = false;
    begun = false;
    onWriter = false;
    sliced = false;
    sliceStarted = false;
    paused = false;
    inUse = true;
    status = PartStatus::Reading;
    running = false;
    startKey = -1;
    startState.clear();
    result = 0;
    failure.reset();
    otherError = nullptr;
    outOfMemory = false;
  }

  // Tells the thread converting the part to stop, and its sink to drop what
  // it holds (under the lock).
  void cancel() {
    cancelled = true;
    sink.cancel();
  }

  // At the first stop past `startLimit` the state is noted and the bytes
  // begin to count; at the first one past `endLimit` the part stops.
  bool reached(ConversionContext& c, int64_t key) override {
    if (!begun) {
      if (!work.mayBeginAt(c)) {
        resumeKey = key;
        return true;
      }
      begun = true;
      encodeCarriedState(c, state);
      // A measuring pass: the part's box holds the points from its start on;
      // those of the entities read before it are the part before's.
      c.measured = ExtentBox{};
      c.output = &sink;
      c.*limit = sliced ? std::min(endLimit, key + sliceKeys) : endLimit;
      {
        std::lock_guard<std::mutex> hold(*lock);
        startState.swap(state);
        startKey = key;
        status = PartStatus::Started;
      }
      wake->notify_all();
      if (key < c.*limit) return false;
    }
    resumeKey = key;
    return true;
  }

  const PartWork& work;
  int64_t index = 0;      // the first cut the part covers
  int64_t nextIndex = 1;  // the cut it stops at
  int64_t startLimit = 0;
  int64_t endLimit = 0;
  int64_t ConversionContext::*limit = nullptr;
  int64_t resumeKey = 0;  // where the part stopped and goes on from
  int64_t stateKey = 0;   // the stop the state it starts from was noted at
  std::unique_ptr<ConversionContext> ctx;
  ChunkSink sink;
  DroppingSink dropping;
  std::atomic<bool> cancelled{false};
  PartConsole console;
  std::mutex* lock = nullptr;
  std::condition_variable* wake = nullptr;
  bool begun = false;   // touched only by the thread converting the part
  bool onWriter = false;  // converted by the writing thread, into the ORV file
  // Converted ahead by the writing thread, `sliceKeys` at a time.
  bool sliced = false;
  bool sliceStarted = false;
  int64_t sliceKeys = 0;
  std::string state;      // the state being noted, before it is published
  // Under the lock:
  bool inUse = false;
  PartStatus status = PartStatus::Reading;
  bool running = false;
  bool paused = false;  // a sliced part stopped short of its end
  int64_t startKey = -1;
  std::string startState;
  int16_t result = 0;
  std::optional<FailureReport> failure;
  std::exception_ptr otherError;
  bool outOfMemory = false;  // memory ran out once the part's bytes were next
};

class PartedConversion {
 public:
  PartedConversion(ConversionContext& main, PartWork& partWork, int64_t partCount,
                   int64_t ConversionContext::*limit)
      : main_(main), work_(partWork), limit_(limit), partCount_(partCount),
        signals_(kAheadOutputTotal) {}

  ~PartedConversion() { stopParts(); }

  // Makes what the writing thread needs and starts up to `threads` threads;
  // false, with nothing done, when the writing thread cannot have the memory
  // of a part.
  bool start(int threads);
  int16_t run();

 private:
  int64_t cut(int64_t index) const { return index >= partCount_ ? INT64_MAX : work_.cut(index); }
  Part& newPart(int64_t index);
  Part* findPart(int64_t index);
  bool mayStartPart() const;
  void dropPart(Part& part);
  static void serveOn(void* conversion) { static_cast<PartedConversion*>(conversion)->serve(); }
  void serve();
  bool convertAhead(Part& part, ThreadTables& tables);
  Part* ownPart();
  void convertOwnSlice(Part& part);
  void convertOnWriter(Part& part);
  void keepMeasured(Part& part);
  void waitFor(Part& part);
  // From now on the part is converted by the writing thread, into the file.
  void moveToWriter(Part& part);
  void moveOutput(Part& part, bool whole);
  bool takesOver(Part& head, Part* next);
  int16_t finish(Part& head);
  void stopParts();

  ConversionContext& main_;
  PartWork& work_;
  int64_t ConversionContext::*const limit_;
  const int64_t partCount_;
  ChunkSignals signals_;
  std::condition_variable workWake_;
  std::atomic<int> stop_{0};
  std::unique_ptr<PartThread[]> workers_;
  int workerCount_ = 0;
  // The writing thread's tables first, then one for each thread.
  std::unique_ptr<ThreadTables[]> tables_;
  std::atomic<int> nextTables_{1};
  Part* head_ = nullptr;  // the part the writing thread converts first
  // The part ahead the writing thread converts itself while it waits.
  Part* own_ = nullptr;
  bool ownMemoryShort_ = false;
  // Under signals_.lock:
  size_t maxContexts_ = 2;
  bool stopping_ = false;
  int64_t nextAhead_ = 1;  // the next cut a part ahead is started for
  std::vector<std::unique_ptr<Part>> parts_;  // made so far, at most maxContexts_
  std::string headState_;  // the head's state, for the comparison
  std::unique_ptr<ConversionContext> template_;  // what new parts start from
  int64_t templateKey_ = 0;                      // the stop its state was noted at
  // A measuring pass: the box of the parts written so far, the heads before
  // the current one, merged in their order (the writing thread's).
  ExtentBox measuredBefore_;
};

Part& PartedConversion::newPart(int64_t index) {
  Part* part = nullptr;
  for (const auto& made : parts_) {
    if (!made->inUse) {
      part = made.get();
      break;
    }
  }
  if (part == nullptr) {
    // A part takes its context's buffers when it is made: one whose memory
    // cannot be had is not made, rather than failing halfway.
    auto made = std::make_unique<Part>(signals_, stop_, work_);
    made->ctx = std::make_unique<ConversionContext>(*main_.source, *main_.output, *main_.console,
                                                    ConversionContext::Compact{});
    made->ctx->input.takePages();
    made->ctx->groupMemo.reserve();
    made->limit = limit_;
    made->lock = &signals_.lock;
    made->wake = &signals_.writerWake;
    parts_.push_back(std::move(made));
    part = parts_.back().get();
  }
  ConversionContext& c = *part->ctx;
  // The records as they stood at the head's latest stop; the part's own
  // reading brings them up to date. Copied before the part is in use, in
  // case the memory for them cannot be had.
  copyCarriedState(c, *template_);
  part->sink.holdBlock();
  part->reuseFor(index);
  part->startLimit = cut(index);
  part->endLimit = cut(index + 1);
  part->resumeKey = part->startLimit;
  part->stateKey = templateKey_;
  c.names.readFrom = &main_.names.lists();
  // What the main context kept of block instances serves every part.
  c.sharedMemo = &main_.groupMemo;
  c.chunkBoundary = part;
  return *part;
}

Part* PartedConversion::findPart(int64_t index) {
  for (const auto& part : parts_) {
    if (part->inUse && part->index == index) return part.get();
  }
  return nullptr;
}

bool PartedConversion::mayStartPart() const {
  if (nextAhead_ >= partCount_) return false;
  if (parts_.size() < maxContexts_) return true;
  for (const auto& part : parts_) {
    if (!part->inUse) return true;
  }
  return false;
}

void PartedConversion::dropPart(Part& part) {
  if (&part == own_) own_ = nullptr;
  part.paused = false;
  part.sink.release();
  part.sink.recycle();
  part.ctx->chunkBoundary = nullptr;
  (*part.ctx).*limit_ = INT64_MAX;
  part.inUse = false;
}

void PartedConversion::serve() {
  ThreadTables& tables = tables_[static_cast<size_t>(nextTables_++)];
  std::unique_lock<std::mutex> hold(signals_.lock);
  for (;;) {
    workWake_.wait(hold, [this] { return stopping_ || mayStartPart(); });
    if (stopping_) return;
    Part* made = nullptr;
    try {
      made = &newPart(nextAhead_);
    } catch (const std::bad_alloc&) {
      // Without memory for another part this thread stops; the others and
      // the writing thread convert the rest.
      return;
    }
    ++nextAhead_;
    Part& part = *made;
    part.running = true;
    hold.unlock();
    const bool hadMemory = convertAhead(part, tables);
    hold.lock();
    part.running = false;
    if (part.cancelled) dropPart(part);
    signals_.writerWake.notify_all();
    // Memory is short: this thread converts no more parts.
    if (!hadMemory) return;
  }
}

bool PartedConversion::convertAhead(Part& part, ThreadTables& tables) {
  ConversionContext& c = *part.ctx;
  // A sliced part goes on from where its last slice stopped.
  const bool resume = part.sliceStarted;
  if (resume) {
    c.*limit_ = std::min(part.endLimit, part.resumeKey + part.sliceKeys);
  } else {
    c.output = &part.dropping;
    c.console = &part.console;
    c.*limit_ = part.startLimit;
    part.sliceStarted = true;
  }
  PartStatus end = PartStatus::Failed;
  int16_t result = 0;
  std::optional<FailureReport> failure;
  std::exception_ptr otherError;
  bool outOfMemory = false;
  try {
    const LentTables lent(c, tables);
    try {
      result = resume ? work_.convertOn(c, part.resumeKey)
                      : work_.convertAhead(c, part.startLimit, part.stateKey);
      end = result == kChunkEnd ? PartStatus::AtLimit : PartStatus::Ended;
    } catch (const ConversionError& error) {
      end = PartStatus::Ended;
      failure = error.report();  // may itself want memory
    }
  } catch (const std::bad_alloc&) {
    end = PartStatus::Ended;
    outOfMemory = true;
  } catch (...) {
    end = PartStatus::Ended;
    otherError = std::current_exception();
  }
  // What happened before the part's first stop, or to a part given up, is of
  // no use.
  if (!part.begun || part.cancelled || part.sink.gaveUp()) end = PartStatus::Failed;
  std::lock_guard<std::mutex> hold(signals_.lock);
  if (end == PartStatus::AtLimit && part.sliced && part.resumeKey < part.endLimit) {
    part.paused = true;
    return true;
  }
  part.paused = false;
  // A part ahead without memory is not used: the part before it converts its
  // stretch. Once its bytes are next, the conversion has run out of memory.
  if (outOfMemory && !part.sink.isNext()) end = PartStatus::Failed;
  part.status = end;
  part.result = result;
  part.failure = std::move(failure);
  part.otherError = otherError;
  part.outOfMemory = outOfMemory && end != PartStatus::Failed;
  return !outOfMemory;
}

void PartedConversion::convertOnWriter(Part& part) {
  (*part.ctx).*limit_ = part.endLimit;
  int16_t result = 0;
  try {
    const LentTables lent(*part.ctx, tables_[0]);
    result = work_.convertOn(*part.ctx, part.resumeKey);
  } catch (...) {
    keepMeasured(part);
    throw;
  }
  std::lock_guard<std::mutex> hold(signals_.lock);
  part.result = result;
  part.status = result == kChunkEnd ? PartStatus::AtLimit : PartStatus::Ended;
}

void PartedConversion::moveOutput(Part& part, bool whole) {
  if (part.sink.moveInto(*main_.output, whole)) return;
  // The other threads read the main context: they stop before it records
  // the failure.
  stopParts();
  outputFailed(main_);
}

// The part ahead the writing thread goes on with (under the lock): its own,
// or a new one when a part may be started; none when the work is not sliced
// or memory is short.
Part* PartedConversion::ownPart() {
  if (own_ != nullptr) {
    if (!own_->cancelled) return own_;
    dropPart(*own_);
  }
  const int64_t slice = work_.sliceKeys();
  if (slice <= 0 || workerCount_ > kMostThreadsBesideOwnParts || ownMemoryShort_ || stopping_ ||
      !mayStartPart()) {
    return nullptr;
  }
  try {
    Part& part = newPart(nextAhead_);
    ++nextAhead_;
    part.sliced = true;
    part.sliceKeys = slice;
    part.sink.giveUpRatherThanWait();
    own_ = &part;
  } catch (const std::bad_alloc&) {
    ownMemoryShort_ = true;
  }
  return own_;
}

// One slice of the writing thread's own part ahead (under the lock, which it
// lets go meanwhile). A part done, given up or failed is no longer its own.
void PartedConversion::convertOwnSlice(Part& part) {
  part.running = true;
  signals_.lock.unlock();
  const bool hadMemory = convertAhead(part, tables_[0]);
  signals_.lock.lock();
  part.running = false;
  if (!hadMemory) ownMemoryShort_ = true;
  if (part.paused && !part.cancelled) return;
  own_ = nullptr;
  if (part.cancelled) dropPart(part);
}

void PartedConversion::waitFor(Part& part) {
  StopRequest request = StopRequest::None;
  // Asked at once, then at most every kPollInterval.
  std::chrono::steady_clock::time_point lastPoll{};
  std::unique_lock<std::mutex> hold(signals_.lock);
  while (part.running) {
    if (Part* mine = ownPart()) {
      convertOwnSlice(*mine);
    } else {
      signals_.writerWake.wait_for(hold, kPollInterval);
    }
    hold.unlock();
    moveOutput(part, false);
    const auto now = std::chrono::steady_clock::now();
    if (request == StopRequest::None && now - lastPoll >= kPollInterval) {
      lastPoll = now;
      // Once asked, the part stops where a single conversion would notice
      // the request; its bytes up to there are written.
      request = stopRequested(main_);
      if (request != StopRequest::None) {
        stop_ = static_cast<int>(request == StopRequest::Escape ? Stop::Escape : Stop::Signal);
      }
    }
    hold.lock();
  }
  hold.unlock();
  if (request == StopRequest::None) return;
  moveOutput(part, true);
  stopParts();
  stopConversion(main_, request);
}

void PartedConversion::moveToWriter(Part& part) {
  part.ctx->output = main_.output;
  part.ctx->console = main_.console;
  part.onWriter = true;
}

bool PartedConversion::takesOver(Part& head, Part* next) {
  if (next == nullptr) return false;
  {
    std::lock_guard<std::mutex> hold(signals_.lock);
    if (next->status == PartStatus::Reading || next->status == PartStatus::Failed) return false;
    if (next->startKey != head.resumeKey) return false;
  }
  // The noted state does not change once the part has begun.
  encodeCarriedState(*head.ctx, headState_);
  if (next->startState != headState_) return false;
  std::lock_guard<std::mutex> hold(signals_.lock);
  // It may have failed meanwhile.
  if (next->status == PartStatus::Failed) return false;
  return next->sink.makeNext();
}

// A conversion that fails keeps in the main context what its parts measured
// up to the failure, as one thread keeps the points it took before a drawing
// cut short ends its measuring.
void PartedConversion::keepMeasured(Part& part) {
  measuredBefore_.merge(part.ctx->measured);
  main_.measured = measuredBefore_;
}

int16_t PartedConversion::finish(Part& head) {
  if (!head.onWriter) moveOutput(head, true);
  stopParts();
  if (head.outOfMemory) throw std::bad_alloc();
  if (head.failure || head.otherError) keepMeasured(head);
  if (head.failure) fatal(main_, *head.failure);
  if (head.otherError) std::rethrow_exception(head.otherError);
  copyCarriedState(main_, *head.ctx);
  measuredBefore_.merge(head.ctx->measured);
  main_.measured = measuredBefore_;
  return head.result;
}

void PartedConversion::stopParts() {
  {
    std::lock_guard<std::mutex> hold(signals_.lock);
    if (stopping_) return;
    stopping_ = true;
    for (const auto& part : parts_) part->cancel();
  }
  workWake_.notify_all();
  for (int i = 0; i < workerCount_; ++i) workers_[static_cast<size_t>(i)].join();
}

bool PartedConversion::start(int threads) {
  // The parts start from the state the stretch began with, and later from
  // the latest one the head stopped with: a value left long before, which
  // the reading before a cut would not see, is then right too.
  try {
    template_ = std::make_unique<ConversionContext>(*main_.source, *main_.output, *main_.console,
                                                    ConversionContext::Compact{});
    copyCarriedState(*template_, main_);
    templateKey_ = cut(0);
    if (threads > 0) workers_ = std::make_unique<PartThread[]>(static_cast<size_t>(threads));
    const size_t tableCount = threads > 0 ? static_cast<size_t>(threads) + 1 : 1;
    tables_ = std::make_unique<ThreadTables[]>(tableCount);
    if (threads <= kMostThreadsWithLargeTables) {
      for (size_t i = 0; i < tableCount; ++i) tables_[i] = ThreadTables(true);
    }
    std::lock_guard<std::mutex> hold(signals_.lock);
    head_ = &newPart(0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Fewer threads than asked for only make the conversion slower; with none,
  // the writing thread converts part after part itself. The threads begin
  // once they are all started.
  std::lock_guard<std::mutex> hold(signals_.lock);
  while (workerCount_ < threads &&
         workers_[static_cast<size_t>(workerCount_)].start(&PartedConversion::serveOn, this)) {
    ++workerCount_;
  }
  // Parts done ahead wait with their bytes while the threads go on.
  maxContexts_ = 2 * static_cast<size_t>(workerCount_) + 2;
  return true;
}

int16_t PartedConversion::run() {
  Part* head = head_;
  workWake_.notify_all();
  head->begun = true;
  moveToWriter(*head);
  for (;;) {
    if (head == own_) {
      // The writing thread's own part ahead is next: it goes on converting
      // it, into the file.
      bool paused = false;
      {
        std::lock_guard<std::mutex> hold(signals_.lock);
        paused = head->paused;
        head->paused = false;
        own_ = nullptr;
      }
      if (paused) {
        moveOutput(*head, true);
        moveToWriter(*head);
      }
    }
    if (head->onWriter) {
      convertOnWriter(*head);
    } else {
      waitFor(*head);
    }
    PartStatus status;
    {
      std::lock_guard<std::mutex> hold(signals_.lock);
      status = head->status;
    }
    if (status == PartStatus::Ended) return finish(*head);

    // At the stop that begins the next part.
    Part* next = nullptr;
    {
      std::lock_guard<std::mutex> hold(signals_.lock);
      // The parts whose stretch ends at or before this stop hold no stop of
      // their own (an entity reached over them): the part that begins here
      // is the last one whose cut the stop has passed.
      while (cut(head->nextIndex + 1) <= head->resumeKey) {
        if (Part* passed = findPart(head->nextIndex)) {
          passed->cancel();
          if (!passed->running) dropPart(*passed);
        }
        ++head->nextIndex;
      }
      if (nextAhead_ < head->nextIndex) nextAhead_ = head->nextIndex;
      next = findPart(head->nextIndex);
      copyCarriedState(*template_, *head->ctx);
      templateKey_ = head->resumeKey;
    }
    if (takesOver(*head, next)) {
      if (!head->onWriter) moveOutput(*head, true);
      measuredBefore_.merge(head->ctx->measured);
      std::lock_guard<std::mutex> hold(signals_.lock);
      dropPart(*head);
      head = next;
      continue;
    }
    // The part ahead read something else: this one goes on through its stretch.
    {
      std::lock_guard<std::mutex> hold(signals_.lock);
      if (next != nullptr) {
        next->cancel();
        if (!next->running) dropPart(*next);
      }
      if (nextAhead_ <= head->nextIndex) nextAhead_ = head->nextIndex + 1;
      ++head->nextIndex;
      head->endLimit = cut(head->nextIndex);
    }
    workWake_.notify_all();
    if (!head->onWriter) {
      moveOutput(*head, true);
      moveToWriter(*head);
    }
  }
}

}  // namespace

bool convertInParts(ConversionContext& main, PartWork& work, int64_t partCount, int threads,
                    int64_t ConversionContext::*limit) {
  PartedConversion conversion(main, work, partCount, limit);
  if (!conversion.start(threads)) return false;
  conversion.run();
  return true;
}

int64_t partBytes(const ConversionContext& ctx) {
  return ctx.run.chunkBytes > 0 ? ctx.run.chunkBytes : int64_t{512} << 10;
}

bool mayConvertInParts(const ConversionContext& ctx) {
  const RunState& run = ctx.run;
  return run.threads > 1 && !run.traceFlag && run.groupBudget <= 0 &&
         ctx.chunkBoundary == nullptr;
}

int16_t defaultConversionThreads() {
  if (const char* text = std::getenv("TARNOVEX_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= 64) return static_cast<int16_t>(n);
  }
  // The cores this process may run on, which a container may hold below
  // those of the machine.
  unsigned cores = std::thread::hardware_concurrency();
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    cores = static_cast<unsigned>(CPU_COUNT(&allowed));
  }
  return static_cast<int16_t>(cores < 1 ? 1 : cores > 14 ? 14 : cores);
}

}  // namespace tarnovex
