// -M with the scale chosen automatically: a conversion on the header's
// extents that drops an edge or face for lying outside the ORV range in x or
// y gives way to a conversion from the start on the drawing's measured
// extents, and the ORV file holds only that one. Drawings whose extents are
// right convert once; -A and -Z keep what they choose.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/conversion_context.h"
#include "tests/modern_fixture.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

Groups line(double x0, double y0, double x1, double y1, const Groups& more = {}) {
  char text[4][32];
  const double v[4] = {x0, y0, x1, y1};
  for (int i = 0; i < 4; ++i) std::snprintf(text[i], sizeof text[i], "%.3f", v[i]);
  Groups groups = {"10", text[0], "20", text[1], "30", "0.0", "11", text[2], "21", text[3], "31", "0.0"};
  groups.insert(groups.end(), more.begin(), more.end());
  return modernEntity("LINE", "0", "AcDbLine", groups);
}

// Many lines and points within (0, 0)-(1000, 1000), so that the output is
// long before `after` comes (a point between the lines, so that each is an
// entity of its own for the dispatcher and its look at the keyboard).
Groups lines(const Groups& after = {}) {
  Groups g;
  for (int i = 0; i < 60; ++i) {
    const Groups one = joined({line(10.0 * i, 0.0, 10.0 * i + 5.0, 1000.0 - 10.0 * i),
                               modernEntity("POINT", "0", "AcDbPoint",
                                            {"10", std::to_string(i), "20", "500.0", "30", "0.0"})});
    g.insert(g.end(), one.begin(), one.end());
  }
  g.insert(g.end(), after.begin(), after.end());
  return g;
}

const Groups kBlocks = modernBlock("FAR", line(0.0, 0.0, 9000.0, 0.0));

// The drawing with its HEADER's extents (0, 0)-(extent, extent), none for 0.
std::string drawingText(const Groups& entities, double extent) {
  return lfText(modernDrawing(entities, {{"0", 7}}, kBlocks, extent));
}

RunSetup modernAuto() {
  RunSetup setup;
  setup.modern = true;
  return setup;
}

ConvertedText converted(const Groups& entities, double extent, RunSetup setup = modernAuto()) {
  const ConvertedText run = convertText(drawingText(entities, extent), setup);
  EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
  return run;
}

// The first conversion of a drawing with the extents (0, 0)-(1000, 1000) as
// it would go on with nothing given up: the automatic code 7 and factor 2.5,
// chosen by hand, where nothing converts again.
RunSetup firstPassScale() {
  RunSetup setup = modernAuto();
  setup.settings.areaCode = 7;
  setup.settings.zoom = 2.5;
  return setup;
}

TEST(RemeasuredConversion, ExtentsTooSmallGiveWayToTheMeasuredOnes) {
  const struct Case {
    const char* what;
    Groups entities;
  } cases[] = {
      {"a line", lines(line(0.0, 0.0, 6000.0, 0.0))},
      {"a face", lines(modernEntity("SOLID", "0", "AcDbTrace",
                                    {"10", "0.0", "20", "0.0", "11", "6000.0", "21", "0.0", "12",
                                     "0.0", "22", "10.0", "13", "6000.0", "23", "10.0"}))},
      {"a thick edge", lines(line(0.0, 0.0, 0.0, -6000.0, {"39", "5.0"}))},
      {"a block reference",
       lines(modernEntity("INSERT", "0", "AcDbBlockReference", {"2", "FAR", "10", "0.0", "20", "0.0"}))},
      {"the first entity", joined({line(0.0, 0.0, 0.0, 6000.0), lines()})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // On the header's extents the factor is 2.5: 6000 units are 15000 ORV
    // units, outside the range.
    const ConvertedText stale = converted(c.entities, 1000.0);
    const ConvertedText measured = converted(c.entities, 0.0);
    EXPECT_EQ(stale.orv, measured.orv);
    EXPECT_NE(stale.orv, converted(c.entities, 1000.0, firstPassScale()).orv);
    // The header written is the second conversion's only.
    EXPECT_EQ(stale.orv.find("ORVA_V1.0", 1), std::string::npos);
  }
}

TEST(RemeasuredConversion, ConvertsOnceWhenNothingLeavesThePlan) {
  // Extents larger than the drawing (factor 1.25 for a drawing of 1000) keep
  // it; an edge outside the range only in height (thickness 20000 units)
  // is dropped on any extents and converts nothing again.
  const Groups tall = lines(line(10.0, 10.0, 20.0, 20.0, {"39", "20000.0"}));
  const ConvertedText once = converted(tall, 2000.0);
  EXPECT_EQ(once.orv, converted(lines(), 2000.0).orv);
  EXPECT_NE(once.orv, converted(tall, 0.0).orv);
  // -T counts the search for the extents and one conversion: every group
  // once, and the groups up to $EXTMAX once more.
  RunSetup traced = modernAuto();
  traced.traceFlag = true;
  const ConvertedText counted = converted(tall, 2000.0, traced);
  const Groups drawn = modernDrawing(tall, {{"0", 7}}, kBlocks, 2000.0);
  size_t search = 0;
  while (drawn[search] != "$EXTMAX") ++search;
  const std::string last = std::to_string((drawn.size() + search + 1) / 2 + 2) + "\r";
  EXPECT_EQ(counted.console.substr(counted.console.size() - last.size()), last);
}

// -T counts on through every pass: the search for the extents, the first
// conversion up to the edge it gives up at, the measure and the second
// conversion; the count is never started again.
TEST(RemeasuredConversion, TheTraceCountsOnThroughEveryPass) {
  const Groups entities = lines(line(0.0, 0.0, 6000.0, 0.0));
  RunSetup traced = modernAuto();
  traced.traceFlag = true;
  const ConvertedText run = converted(entities, 1000.0, traced);
  EXPECT_EQ(run.orv, converted(entities, 0.0).orv);
  int64_t counted = 0;
  size_t from = 0;
  for (size_t end = run.console.find('\r'); end != std::string::npos;
       from = end + 1, end = run.console.find('\r', from)) {
    ASSERT_EQ(std::stoll(run.console.substr(from, end - from)), counted + 1);
    ++counted;
  }
  EXPECT_EQ(from, run.console.size());
  const int64_t groups = static_cast<int64_t>(modernDrawing(entities, {{"0", 7}}, kBlocks, 1000.0).size() / 2);
  // The far line is the last entity: the first conversion reads nearly all.
  EXPECT_GT(counted, 3 * groups - 30);
  EXPECT_LT(counted, 4 * groups);
}

// -A and -Z choose the scale: what falls outside the ORV range is dropped as
// always, and the drawing converts once.
TEST(RemeasuredConversion, AGivenAreaOrZoomConvertsOnce) {
  const Groups far = lines(line(0.0, 0.0, 200000.0, 0.0));
  RunSetup setups[3] = {modernAuto(), modernAuto(), modernAuto()};
  setups[0].settings.areaCode = 7;
  setups[1].settings.zoom = 2.0;
  setups[2].settings.areaCode = 4;
  setups[2].settings.zoom = 1.0;
  for (const RunSetup& setup : setups) {
    SCOPED_TRACE(std::to_string(setup.settings.areaCode) + " " + std::to_string(setup.settings.zoom));
    EXPECT_EQ(converted(far, 100.0, setup).orv, converted(lines(), 100.0, setup).orv);
  }
}

// ESC or Ctrl-C while the first conversion runs leaves what it wrote; during
// the measure or the second conversion, a prefix of the second one's output.
// A console on which ESC (or Ctrl-C) arrives at the n-th look.
class LateStopConsole : public Console {
 public:
  LateStopConsole(bool escape, int at) : escape_(escape), at_(at) {}
  void print(std::string_view) override {}
  int pollKey() override { return escape_ && ++looks_ == at_ ? 27 : -1; }
  bool interrupted() override { return !escape_ && ++looks_ >= at_; }

 private:
  bool escape_;
  int at_;
  int looks_ = 0;
};

TEST(RemeasuredConversion, AStopEndsWhicheverPassItComesIn) {
  Groups entities;
  for (int i = 0; i < 10; ++i) entities = joined({entities, lines()});
  entities = joined({entities, line(0.0, 0.0, 6000.0, 0.0)});
  const std::string text = drawingText(entities, 1000.0);
  const std::string first = converted(entities, 1000.0, firstPassScale()).orv;
  const std::string second = converted(entities, 0.0).orv;
  const size_t header = orvHeaderSize(second);
  ASSERT_NE(first.substr(0, header + 8), second.substr(0, header + 8));
  bool stoppedInFirst = false;
  bool stoppedInSecond = false;
  for (const bool escape : {true, false}) {
    for (int at = 1; at < (escape ? 14 : 2400); at += escape ? 1 : 97) {
      SCOPED_TRACE(std::string(escape ? "ESC" : "Ctrl-C") + " at look " + std::to_string(at));
      MemorySource source(text);
      MemorySink sink;
      LateStopConsole console(escape, at);
      auto ctx = std::make_unique<ConversionContext>(source, sink, console);
      ctx->run.modern = true;
      const ConversionOutcome outcome = convert(*ctx, ConversionSettings{});
      const std::string& orv = sink.bytes();
      if (outcome.completed) {
        EXPECT_EQ(orv, second);
        continue;
      }
      EXPECT_EQ(ctx->run.errorCode, ErrorCode::UserAbort);
      const bool inFirst = orv.size() > header && first.compare(0, orv.size(), orv) == 0;
      const bool inSecond = second.compare(0, orv.size(), orv) == 0;
      EXPECT_TRUE(inFirst || inSecond);
      stoppedInFirst = stoppedInFirst || inFirst;
      stoppedInSecond = stoppedInSecond || (inSecond && orv.size() > header);
    }
  }
  EXPECT_TRUE(stoppedInFirst);
  EXPECT_TRUE(stoppedInSecond);
}

// An output that fails is judged by the conversion the file would hold: it
// keeps the first bytes of the second conversion when the first would have
// dropped an edge, of the only one when not.
TEST(RemeasuredConversion, AFailingOutputHoldsAPrefixOfTheConversionKept) {
  for (const bool stale : {true, false}) {
    const Groups entities = lines(line(0.0, 0.0, stale ? 6000.0 : 20.0, 0.0));
    const std::string whole = converted(entities, 1000.0).orv;
    for (size_t limit = 100; limit < whole.size(); limit += whole.size() / 7) {
      SCOPED_TRACE(std::string(stale ? "stale" : "right") + " extents, the output fails after " +
                   std::to_string(limit) + " bytes");
      RunSetup setup = modernAuto();
      setup.sinkLimit = limit;
      const ConvertedText run = convertText(drawingText(entities, 1000.0), setup);
      EXPECT_EQ(run.errorCode, ErrorCode::OutputWriteFailed);
      EXPECT_EQ(run.orv, whole.substr(0, limit));
    }
  }
}

// An output that cannot go back to its start (a pipe) ends the conversion.
TEST(RemeasuredConversion, AnOutputThatCannotStartAgainFails) {
  class OnceOnly : public MemorySink {
   public:
    bool restart() override { return false; }
    std::string errorText() const override { return "Illegal seek"; }
  };
  MemorySource source(drawingText(lines(line(0.0, 0.0, 2000.0, 0.0)), 100.0));
  OnceOnly sink;
  RecordingConsole console;
  auto ctx = std::make_unique<ConversionContext>(source, sink, console);
  ctx->run.modern = true;
  const ConversionOutcome outcome = convert(*ctx, ConversionSettings{});
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(ctx->run.errorCode, ErrorCode::OutputWriteFailed);
  EXPECT_EQ(diagnostic(outcome, "in.dxf"),
            "tarnovex: in.dxf: cannot empty the ORV file to convert the drawing again on its measured "
            "extents: Illegal seek");
}

// Parts converted ahead on other threads give the conversion up the same
// way, wherever the edge that leaves the range stands.
TEST(RemeasuredConversion, InPartsAsOnOneThread) {
  const Groups near = lines(lines(lines(lines())));
  for (const size_t at : {size_t{0}, near.size() / 3, near.size() - 2}) {
    Groups entities = near;
    const Groups far = line(0.0, 0.0, 0.0, 6000.0);
    // Before the group 0 of the LINE at or before `at`.
    size_t place = at;
    while (!(entities[place] == "0" && entities[place + 1] == "LINE")) --place;
    entities.insert(entities.begin() + static_cast<std::ptrdiff_t>(place), far.begin(), far.end());
    const ConvertedText one = converted(entities, 1000.0);
    ASSERT_EQ(one.orv, converted(entities, 0.0).orv);
    for (const int64_t chunk : {200, 700, 3000}) {
      SCOPED_TRACE("far line at group " + std::to_string(place) + ", parts of " + std::to_string(chunk));
      RunSetup parted = modernAuto();
      parted.threads = 3;
      parted.chunkBytes = chunk;
      EXPECT_TRUE(converted(entities, 1000.0, parted).orv == one.orv);
    }
  }
}

// The instances of a large array go in parts too: instances far along it
// leave the range of the header's extents in a part converted ahead.
TEST(RemeasuredConversion, ArrayInPartsAsOnOneThread) {
  const Groups blocks = modernBlock("CELL", joined({line(0.0, 0.0, 5.0, 5.0), line(5.0, 0.0, 0.0, 5.0),
                                                    line(0.0, 0.0, 5.0, 0.0), line(0.0, 5.0, 5.0, 5.0)}));
  const Groups entities = joined(
      {line(0.0, 0.0, 100.0, 100.0),
       modernEntity("INSERT", "0", "AcDbBlockReference",
                    {"2", "CELL", "10", "0.0", "20", "0.0", "30", "0.0", "70", "70", "71", "30", "44",
                     "20.0", "45", "20.0"})});
  auto run = [&](double extent, int16_t threads) {
    RunSetup setup = modernAuto();
    setup.threads = threads;
    setup.chunkBytes = 200;
    const ConvertedText converted =
        convertText(lfText(modernDrawing(entities, {{"0", 7}}, blocks, extent)), setup);
    EXPECT_TRUE(converted.outcome.completed) << diagnostic(converted.outcome, "in.dxf");
    return converted.orv;
  };
  // On the extents 200 the factor is 12.5: the columns from x = 1000 on
  // leave the range.
  const std::string one = run(200.0, 1);
  EXPECT_EQ(one, run(0.0, 1));
  ASSERT_GT(one.size(), 70u * 30 * 4 * 16);
  for (const int16_t threads : {int16_t{2}, int16_t{4}}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    EXPECT_TRUE(run(200.0, threads) == one);
  }
}

// The program prints the run summary once, and the ORV file holds only the
// second conversion, on one thread or several.
TEST(RemeasuredConversion, TheProgramWritesTheSecondConversionOnly) {
  ScratchDir dir;
  const Groups entities = lines(line(0.0, 0.0, 2000.0, 0.0));
  dir.write("stale.dxf", drawingText(entities, 100.0));
  dir.write("none.dxf", drawingText(entities, 0.0));
  const ProcessResult measured = runTarnovex({"none.dxf", "none.orv", "-M"}, dir.path());
  ASSERT_EQ(measured.status, 0) << measured.err;
  for (const char* threads : {"1", "3"}) {
    const ScopedEnvironment threadCount("TARNOVEX_THREADS", threads);
    const ProcessResult run = runTarnovex({"stale.dxf", "stale.orv", "-M", "-S"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.find("TARNOVEX\r\n"), 0u);
    EXPECT_EQ(run.out.find("TARNOVEX\r\n", 1), std::string::npos);
    EXPECT_EQ(dir.read("stale.orv"), dir.read("none.orv"));
  }
}

}  // namespace
}  // namespace tarnovex::test
