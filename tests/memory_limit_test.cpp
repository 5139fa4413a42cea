// The release program under limits of its address space, as batch systems and
// containers set them: at every limit a conversion writes what it writes
// without one, or ends with the memory diagnostic and status 2 and keeps
// what it wrote; it is never killed by a signal. The program runs on one
// thread and on many, on drawings that go in parts: a long ENTITIES section
// and a large INSERT array, both with blocks nested as deep as the program
// expands them, one of them failing at the deepest level.
//
// The sanitizers take address space of their own, so these tests run a
// release build of the program (make test builds it first).

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

#ifdef TARNOVEX_RELEASE_BINARY
const char* const kReleaseBinary = TARNOVEX_RELEASE_BINARY;
#else
const char* const kReleaseBinary = "";
#endif

// Blocks P0 .. P64, each drawing a line and inserting the next one: an
// INSERT of P0 goes 64 levels down, as deep as the program expands blocks
// (the INSERT of P64 is treated as one of a missing block). The two deepest
// draw an arc and a bulged polyline, which, with `unended`, lacks its SEQEND:
// its first conversion, 64 levels down, then reads on to the end of the input.
void nestedBlocks(std::vector<std::string>& out, const std::string& prefix, bool unended = false) {
  constexpr int kLevels = 65;
  for (int i = 0; i < kLevels; ++i) {
    const std::string at = std::to_string(i);
    out.insert(out.end(), {"0",  "BLOCK",
                           "8",  "0",
                           "2",  prefix + at,
                           "70", "0",
                           "10", "0",
                           "20", "0",
                           "0",  "LINE",
                           "8",  "0",
                           "10", at,
                           "20", "0",
                           "11", std::to_string(i + 1),
                           "21", "1"});
    if (i >= kLevels - 2) {
      out.insert(out.end(),
                 {"0",  "ARC",  "8",   "0",      "10",       "5",      "20", "5",  "40", "3",  "50",
                  "10", "51",   "300", "0",      "POLYLINE", "8",      "0",  "66", "1",  "70", "1",
                  "40", "1",    "41",  "2",      "0",        "VERTEX", "8",  "0",  "10", "0",  "20",
                  "0",  "42",   "0.5", "0",      "VERTEX",   "8",      "0",  "10", "10", "20", "0",
                  "42", "-0.3", "0",   "VERTEX", "8",        "0",      "10", "10", "20", "10"});
      if (!unended) out.insert(out.end(), {"0", "SEQEND", "8", "0"});
    }
    if (i + 1 < kLevels) {
      out.insert(out.end(), {"0", "INSERT", "8", "0", "2", prefix + std::to_string(i + 1), "10",
                             "1", "20", "1", "50", "3"});
    }
    out.insert(out.end(), {"0", "ENDBLK", "8", "0"});
  }
}

// A 30 x 30 array of the nested blocks: it goes in parts of a few instances.
std::string nestedArrayDrawing() {
  std::vector<std::string> blocks;
  nestedBlocks(blocks, "P");
  const std::vector<std::string> entities = {"0",  "INSERT", "8",  "0",  "2",  "P0",
                                             "10", "10",     "20", "10", "70", "30",
                                             "71", "30",     "44", "60", "45", "60"};
  return dxfText(drawingLines(entities, layerTable({{"0", 7}}), blocks));
}

// 2 MB of lines with an INSERT of the nested blocks among every 500 of them:
// the ENTITIES section goes in four parts. With `failing`, an INSERT of the
// blocks whose deepest polyline lacks its SEQEND ends it, in the last part.
std::string longSectionDrawing(bool failing) {
  std::vector<std::string> blocks;
  nestedBlocks(blocks, "P");
  nestedBlocks(blocks, "Q", true);
  std::vector<std::string> entities;
  for (int k = 0; k < 40000; ++k) {
    const int x = k % 2000;
    const int y = k / 2000;
    entities.insert(entities.end(),
                    {"0", "LINE", "8", "0", "10", std::to_string(x), "20", std::to_string(y), "11",
                     std::to_string(x + 5), "21", std::to_string(y + 3)});
    if (k % 500 == 0) {
      entities.insert(entities.end(), {"0", "INSERT", "8", "0", "2", "P0", "10", std::to_string(x),
                                       "20", std::to_string(y)});
    }
  }
  if (failing)
    entities.insert(entities.end(), {"0", "INSERT", "8", "0", "2", "Q0", "10", "5", "20", "5"});
  return dxfText(drawingLines(entities, layerTable({{"0", 7}}), blocks));
}

// What the program does without a limit, and under one.
struct LimitedRun {
  int status = -1;
  std::string err;
  std::string orv;
};

constexpr size_t kMegabyte = size_t{1} << 20;

// Runs the program on in.dxf in `dir` with `threads` threads under each
// limit (0: none), a few at a time.
std::vector<LimitedRun> runUnder(const std::vector<size_t>& limits, const char* threads,
                                 const ScratchDir& dir) {
  const ScopedEnvironment threadCount("TARNOVEX_THREADS", threads);
  constexpr size_t kAtOnce = 6;
  std::vector<LimitedRun> runs(limits.size());
  for (size_t first = 0; first < limits.size(); first += kAtOnce) {
    std::vector<std::unique_ptr<RunningProgram>> running;
    for (size_t i = first; i < limits.size() && i < first + kAtOnce; ++i) {
      const std::string orv = "out" + std::to_string(i) + ".orv";
      running.push_back(std::make_unique<RunningProgram>(kReleaseBinary,
                                                         std::vector<std::string>{"in.dxf", orv},
                                                         dir.path(), "/dev/null", limits[i]));
    }
    for (size_t i = 0; i < running.size(); ++i) {
      const ProcessResult r = running[i]->finish(120.0);
      runs[first + i] =
          LimitedRun{r.status, r.err, dir.read("out" + std::to_string(first + i) + ".orv")};
    }
  }
  return runs;
}

TEST(MemoryLimit, AConversionUnderAnyLimitWritesTheSameBytesOrSaysMemoryRanOut) {
  if (*kReleaseBinary == '\0') {
    GTEST_SKIP() << "no release build of the program was named (make test names it)";
  }
  ASSERT_EQ(access(kReleaseBinary, X_OK), 0)
      << kReleaseBinary << " is missing: make release builds it";
  struct Case {
    const char* what;
    std::string dxf;
  };
  const Case cases[] = {{"a long ENTITIES section", longSectionDrawing(false)},
                        {"a large INSERT array", nestedArrayDrawing()},
                        {"a failure 64 levels down in a part", longSectionDrawing(true)}};
  const std::vector<size_t> limitsMb = {16, 24, 32, 48, 64, 96, 128, 192, 256};
  // From `enoughMb` on a conversion must not run out of memory: one thread
  // needs about 11 MB; many threads, with all the parts they may keep ahead,
  // less than 96 MB.
  struct Threads {
    const char* count;
    size_t enoughMb;
  };
  const Threads threadCases[] = {{"1", 24}, {"14", 96}, {"64", 96}};
  const std::string memoryDiagnostic =
      "tarnovex: in.dxf: not enough memory to convert the drawing\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.write("in.dxf", c.dxf);
    const LimitedRun whole = runUnder({0}, "1", dir)[0];
    ASSERT_TRUE(whole.status == 0 || whole.status == 2) << whole.status << " " << whole.err;
    ASSERT_GT(whole.orv.size(), 100000u);
    for (const Threads& threads : threadCases) {
      SCOPED_TRACE(std::string(threads.count) + " threads");
      std::vector<size_t> limits = {0};
      for (const size_t mb : limitsMb) limits.push_back(mb * kMegabyte);
      const std::vector<LimitedRun> runs = runUnder(limits, threads.count, dir);
      for (size_t i = 0; i < runs.size(); ++i) {
        const size_t mb = limits[i] / kMegabyte;
        SCOPED_TRACE(limits[i] == 0 ? std::string("no limit") : std::to_string(mb) + " MB");
        const LimitedRun& r = runs[i];
        ASSERT_LT(r.status, 128) << "killed by signal " << r.status - 128 << "; " << r.err;
        const bool enough = limits[i] == 0 || mb >= threads.enoughMb;
        if (r.status == whole.status && r.err == whole.err && r.orv == whole.orv) continue;
        EXPECT_FALSE(enough) << "the conversion differs where memory suffices: status " << r.status
                             << ", " << r.err;
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, memoryDiagnostic);
        // What was written before memory ran out stays.
        EXPECT_TRUE(isPrefixOf(r.orv, whole.orv));
      }
    }
  }
}

}  // namespace
}  // namespace tarnovex::test
