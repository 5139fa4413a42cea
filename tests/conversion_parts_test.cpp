// The engine of conversions in parts, on a stretch of its own: numbered steps
// that each write one record, carry a state from step to step and now and
// then replace the byte written last. The parts' output must be the steps'
// output in order, whichever way each cut is passed: the part ahead taken as
// it is, or converted again by the part before it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <thread>

#include "app/conversion_context.h"
#include "app/conversion_parts.h"
#include "entities/entity_reader.h"
#include "orv/output_primitives.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// Step k writes k and the state, then the state becomes k when k is a
// multiple of 7; every fifth step first replaces the byte written last. A
// part ahead that starts fewer than 7 steps before its cut may miss the
// state and is converted again.
class CountingWork final : public PartWork {
 public:
  CountingWork(int64_t steps, int64_t perPart, int64_t warmUp, int64_t failAt = -1)
      : steps_(steps), perPart_(perPart), warmUp_(warmUp), failAt_(failAt) {}

  // The output the writing thread writes into: its steps are slowed down so
  // that the parts ahead are ready when it arrives.
  OutputSink* slowOutput = nullptr;
  // Parts ahead whose index is a multiple of this run out of memory just
  // before their cut, while they read up to it (0: none).
  int64_t aheadOutOfMemoryEvery = 0;
  // The step at which whichever thread converts it runs out of memory.
  int64_t outOfMemoryAt = -1;

  int64_t cut(int64_t index) const override { return index * perPart_; }

  int16_t convertAhead(ConversionContext& c, int64_t cut, int64_t) override {
    const bool starved =
        aheadOutOfMemoryEvery > 0 && (cut / perPart_) % aheadOutOfMemoryEvery == 0;
    return run(c, cut > warmUp_ ? cut - warmUp_ : 0, starved ? cut - 1 : -1);
  }
  int16_t convertOn(ConversionContext& c, int64_t key) override { return run(c, key); }

  int16_t run(ConversionContext& c, int64_t from, int64_t starvedAt = -1) const {
    for (int64_t k = from; k < steps_; ++k) {
      if (k >= c.instanceLimit && c.chunkBoundary->reached(c, k)) return kChunkEnd;
      if (k == outOfMemoryAt || k == starvedAt) throw std::bad_alloc();
      checkUserAbort(c);
      if (c.output == slowOutput && k % 8 == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
      if (k == failAt_) fatal(c, ErrorCode::BadStructure, "step " + std::to_string(k) + " fails");
      if (k % 5 == 0) writeEndMark(c);
      const int16_t words[4] = {static_cast<int16_t>(k), static_cast<int16_t>(k >> 16),
                                static_cast<int16_t>(c.scale.originX), 0};
      writeWords(c, words, 4);
      if (k % 7 == 0) c.scale.originX = static_cast<double>(k);
    }
    return 1;
  }

 private:
  int64_t steps_;
  int64_t perPart_;
  int64_t warmUp_;
  int64_t failAt_;
};

// Step k adds k to the state and writes it: no reading before a cut gives a
// part ahead the state there. It takes the state of the stop it is handed
// and steps it on to its cut, as an array's part steps the transform.
class SummingWork final : public PartWork {
 public:
  SummingWork(int64_t steps, int64_t perPart) : steps_(steps), perPart_(perPart) {}

  // The output of the writing thread, whose steps are slowed down and
  // counted.
  OutputSink* writerOutput = nullptr;
  int64_t stepsOnWriter = 0;

  int64_t cut(int64_t index) const override { return index * perPart_; }

  int16_t convertAhead(ConversionContext& c, int64_t cut, int64_t stateKey) override {
    for (int64_t k = stateKey; k < cut; ++k) c.scale.originX += static_cast<double>(k);
    return run(c, cut);
  }
  int16_t convertOn(ConversionContext& c, int64_t key) override { return run(c, key); }

  int16_t run(ConversionContext& c, int64_t from) {
    for (int64_t k = from; k < steps_; ++k) {
      if (k >= c.instanceLimit && c.chunkBoundary->reached(c, k)) return kChunkEnd;
      if (c.output == writerOutput) {
        ++stepsOnWriter;
        if (k % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
      c.scale.originX += static_cast<double>(k);
      // The sum stays below 2^23: exact, and in range of the words.
      const auto sum = static_cast<int32_t>(c.scale.originX);
      const int16_t words[4] = {static_cast<int16_t>(k), static_cast<int16_t>(sum),
                                static_cast<int16_t>(sum >> 16), 0};
      writeWords(c, words, 4);
    }
    return 1;
  }

 private:
  int64_t steps_;
  int64_t perPart_;
};

struct Outcome {
  std::string bytes;
  double state = 0.0;
  std::optional<FailureReport> failure;
  bool outOfMemory = false;
};

Outcome convertSteps(CountingWork& work, int64_t steps, int64_t perPart, int16_t threads,
                     bool slowWriter = true) {
  MemorySource source("");
  MemorySink sink;
  RecordingConsole console;
  auto ctx = std::make_unique<ConversionContext>(source, sink, console);
  ctx->run.threads = threads;
  sink.write("H", 1);
  Outcome outcome;
  if (slowWriter) work.slowOutput = &sink;
  try {
    outcome.failure = fatalReport([&] {
      if (threads == 1) {
        work.run(*ctx, 0);
      } else {
        EXPECT_TRUE(convertInParts(*ctx, work, (steps + perPart - 1) / perPart, threads - 1,
                                   &ConversionContext::instanceLimit));
      }
    });
  } catch (const std::bad_alloc&) {
    outcome.outOfMemory = true;
  }
  outcome.bytes = sink.bytes();
  outcome.state = ctx->scale.originX;
  return outcome;
}

TEST(ConversionParts, WriteTheStepsInOrderWhicheverWayACutIsPassed) {
  struct Case {
    int64_t steps, perPart, warmUp;
    int16_t threads;
  };
  const Case cases[] = {
      {3000, 100, 10, 4},  // every part ahead takes on the state
      {3000, 100, 2, 4},   // most miss it and are converted again
      {3000, 100, 0, 3},   // a part ahead starts at its cut
      {3001, 7, 7, 5},     // many small parts, the last one short
      {400, 1, 1, 3},      // one step per part
      // Parts of more than a megabyte each; parts ahead that keep more than
      // they may together.
      {400000, 200000, 10, 3},
      {900000, 75000, 10, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.steps) + " steps, " + std::to_string(c.perPart) +
                 " a part, warm-up " + std::to_string(c.warmUp));
    CountingWork one(c.steps, c.perPart, c.warmUp);
    CountingWork parted(c.steps, c.perPart, c.warmUp);
    const Outcome expected = convertSteps(one, c.steps, c.perPart, 1, false);
    const Outcome got = convertSteps(parted, c.steps, c.perPart, c.threads, c.steps < 10000);
    EXPECT_EQ(got.bytes.size(), expected.bytes.size());
    EXPECT_TRUE(got.bytes == expected.bytes);
    EXPECT_EQ(got.state, expected.state);
    EXPECT_FALSE(got.failure.has_value());
  }
}

TEST(ConversionParts, PartsAheadStartFromTheStateOfTheStopItWasNotedAt) {
  constexpr int64_t kSteps = 3000;
  std::string bytes[2];
  double states[2] = {};
  int64_t stepsOnWriter = 0;
  for (const int16_t threads : {int16_t{1}, int16_t{4}}) {
    MemorySource source("");
    MemorySink sink;
    RecordingConsole console;
    auto ctx = std::make_unique<ConversionContext>(source, sink, console);
    ctx->run.threads = threads;
    SummingWork work(kSteps, 100);
    if (threads == 1) {
      work.run(*ctx, 0);
    } else {
      work.writerOutput = &sink;
      ASSERT_TRUE(convertInParts(*ctx, work, kSteps / 100, threads - 1,
                                 &ConversionContext::instanceLimit));
      stepsOnWriter = work.stepsOnWriter;
    }
    bytes[threads == 1 ? 0 : 1] = sink.bytes();
    states[threads == 1 ? 0 : 1] = ctx->scale.originX;
  }
  EXPECT_TRUE(bytes[1] == bytes[0]);
  EXPECT_EQ(states[1], states[0]);
  // The parts ahead carry the state the writing thread arrives with: most of
  // them are taken as they are.
  EXPECT_LT(stepsOnWriter, kSteps / 2);
}

TEST(ConversionParts, AFailureInAPartEndsTheConversionAfterTheBytesBeforeIt) {
  for (const int64_t failAt : {0, 57, 399, 1234}) {
    SCOPED_TRACE("failing at step " + std::to_string(failAt));
    CountingWork one(3000, 100, 10, failAt);
    CountingWork parted(3000, 100, 10, failAt);
    const Outcome expected = convertSteps(one, 3000, 100, 1, false);
    const Outcome got = convertSteps(parted, 3000, 100, 4);
    EXPECT_TRUE(got.bytes == expected.bytes);
    ASSERT_TRUE(got.failure.has_value());
    EXPECT_EQ(got.failure->cause, "step " + std::to_string(failAt) + " fails");
  }
}

TEST(ConversionParts, PartsAheadWithoutMemoryAreNotUsed) {
  // Every part ahead, every second one, every third one: the writing thread
  // converts their stretches itself.
  for (const int64_t every : {1, 2, 3}) {
    SCOPED_TRACE("every " + std::to_string(every) + " parts ahead without memory");
    CountingWork one(3000, 100, 10);
    CountingWork parted(3000, 100, 10);
    parted.aheadOutOfMemoryEvery = every;
    const Outcome expected = convertSteps(one, 3000, 100, 1, false);
    const Outcome got = convertSteps(parted, 3000, 100, 4);
    EXPECT_TRUE(got.bytes == expected.bytes);
    EXPECT_EQ(got.state, expected.state);
    EXPECT_FALSE(got.failure.has_value());
    EXPECT_FALSE(got.outOfMemory);
  }
}

TEST(ConversionParts, MemoryRunningOutForTheWritingThreadEndsTheConversionAfterTheBytesBeforeIt) {
  for (const int64_t at : {0, 57, 399, 1234}) {
    SCOPED_TRACE("out of memory at step " + std::to_string(at));
    CountingWork one(3000, 100, 10);
    CountingWork parted(3000, 100, 10);
    one.outOfMemoryAt = at;
    parted.outOfMemoryAt = at;
    const Outcome expected = convertSteps(one, 3000, 100, 1, false);
    const Outcome got = convertSteps(parted, 3000, 100, 4);
    ASSERT_TRUE(expected.outOfMemory);
    EXPECT_TRUE(got.outOfMemory);
    EXPECT_TRUE(got.bytes == expected.bytes);
    EXPECT_FALSE(got.failure.has_value());
  }
}

}  // namespace
}  // namespace tarnovex::test
