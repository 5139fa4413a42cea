// Conversions that are cut short: every prefix of the example drawing, a cut
// inside three levels of INSERT, the input and output files the program
// cannot use, and the enormous block arrays that only ESC, Ctrl-C or SIGTERM
// end, with the memory they take.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

std::string exampleDrawing() {
  std::ifstream in(std::string(TARNOVEX_SOURCE_DIR) + "/examples/house.dxf", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The offsets just after every CR LF of `text`.
std::vector<size_t> lineEnds(const std::string& text) {
  std::vector<size_t> ends;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
    ends.push_back(at + 2);
  }
  return ends;
}

// Runs the program on each job, a few at a time.
std::vector<ProcessResult> runAll(const std::vector<std::vector<std::string>>& jobs,
                                  const std::string& directory) {
  constexpr size_t kAtOnce = 6;
  std::vector<ProcessResult> results(jobs.size());
  for (size_t first = 0; first < jobs.size(); first += kAtOnce) {
    std::vector<std::unique_ptr<RunningProgram>> running;
    for (size_t i = first; i < jobs.size() && i < first + kAtOnce; ++i) {
      running.push_back(std::make_unique<RunningProgram>(TARNOVEX_BINARY, jobs[i], directory));
    }
    for (size_t i = 0; i < running.size(); ++i) results[first + i] = running[i]->finish(60.0);
  }
  return results;
}

TEST(Robustness, EveryPrefixOfTheExampleFailsWithAPrefixOfItsOutput) {
  const std::string dxf = exampleDrawing();
  ASSERT_GT(dxf.size(), 4000u);
  const ConvertedText whole = convertText(dxf);
  ASSERT_TRUE(whole.outcome.completed);
  ASSERT_GT(whole.orv.size(), orvHeaderSize(whole.orv));  // records after the header
  for (size_t size = 0; size < dxf.size(); ++size) {
    SCOPED_TRACE(size);
    const ConvertedText cut = convertText(dxf.substr(0, size));
    ASSERT_FALSE(cut.outcome.completed);
    ASSERT_EQ(cut.errorCode, ErrorCode::InputReadFailed);
    ASSERT_TRUE(isPrefixOf(cut.orv, whole.orv));
  }
}

TEST(Robustness, ProgramOnEveryLineCutOfTheExample) {
  const std::string dxf = exampleDrawing();
  const std::vector<size_t> ends = lineEnds(dxf);
  ASSERT_EQ(ends.back(), dxf.size());
  ScratchDir dir;
  std::vector<std::vector<std::string>> jobs;
  for (size_t i = 0; i < ends.size(); ++i) {
    const std::string n = std::to_string(i);
    dir.write("cut" + n + ".dxf", dxf.substr(0, ends[i]));
    jobs.push_back({"cut" + n + ".dxf", "cut" + n + ".orv"});
  }
  const std::vector<ProcessResult> results = runAll(jobs, dir.path());
  for (size_t i = 0; i < ends.size(); ++i) {
    SCOPED_TRACE("cut after line " + std::to_string(i + 1));
    const std::string n = std::to_string(i);
    const bool complete = ends[i] == dxf.size();
    const ConvertedText inMemory = convertText(dxf.substr(0, ends[i]));
    ASSERT_EQ(results[i].status, complete ? 0 : 2);
    ASSERT_EQ(results[i].out, "");
    if (complete) {
      ASSERT_EQ(results[i].err, "");
    } else {
      ASSERT_EQ(results[i].err, diagnostic(inMemory.outcome, "cut" + n + ".dxf") + "\n");
    }
    ASSERT_TRUE(dir.read("cut" + n + ".orv") == inMemory.orv) << "the ORV file differs";
  }
}

// Block C draws a LINE and an ARC; B inserts C as a 2 x 2 array; A inserts B
// rotated; the ENTITIES section inserts A twice, then draws a LINE. With
// `unendedPolyline` block C ends with a POLYLINE that has no SEQEND.
std::string threeDeepDrawing(bool unendedPolyline = false) {
  std::vector<std::string> polyline;
  if (unendedPolyline) {
    polyline = {"0", "POLYLINE", "8", "0", "66", "1", "0", "VERTEX", "8", "0", "10", "0",
                "20", "0", "0", "VERTEX", "8", "0", "10", "5", "20", "5"};
  }
  std::vector<std::string> blocks = {
      "0", "BLOCK", "8", "0", "2", "C", "70", "0", "10", "0", "20", "0",
      "0", "LINE", "8", "0", "10", "0", "20", "0", "11", "10", "21", "0",
      "0", "ARC", "8", "0", "10", "0", "20", "0", "40", "5", "50", "0", "51", "90"};
  blocks.insert(blocks.end(), polyline.begin(), polyline.end());
  blocks.insert(blocks.end(), {
      "0", "ENDBLK",
      "0", "BLOCK", "8", "0", "2", "B", "70", "0", "10", "0", "20", "0",
      "0", "INSERT", "8", "0", "2", "C", "10", "20", "20", "0", "70", "2", "71", "2", "44", "30",
      "45", "30",
      "0", "ENDBLK",
      "0", "BLOCK", "8", "0", "2", "A", "70", "0", "10", "0", "20", "0",
      "0", "INSERT", "8", "0", "2", "B", "10", "100", "20", "100", "50", "90",
      "0", "ENDBLK"});
  const std::vector<std::string> entities = {
      "0", "INSERT", "8", "0", "2", "A", "10", "500", "20", "500",
      "0", "INSERT", "8", "0", "2", "A", "10", "900", "20", "500", "41", "2",
      "0", "LINE", "8", "0", "10", "0", "20", "0", "11", "100", "21", "0"};
  return dxfText(drawingLines(entities, layerTable({{"0", 7}}), blocks));
}

TEST(Robustness, DrawingCutInsideThreeLevelsOfInsert) {
  const std::string dxf = threeDeepDrawing();
  const ConvertedText whole = convertText(dxf, unitScale());
  ASSERT_TRUE(whole.outcome.completed);
  const size_t entities = dxf.find("ENTITIES");
  ASSERT_NE(entities, std::string::npos);
  // Cut at every byte: in memory.
  for (size_t size = 0; size < dxf.size(); ++size) {
    SCOPED_TRACE(size);
    const ConvertedText cut = convertText(dxf.substr(0, size), unitScale());
    ASSERT_FALSE(cut.outcome.completed);
    ASSERT_EQ(cut.errorCode, ErrorCode::InputReadFailed);
    ASSERT_TRUE(isPrefixOf(cut.orv, whole.orv));
  }
  // Ended after every group read, also while the innermost block is being
  // read: each time like ESC, with what was written before kept.
  int64_t groups = 1;
  for (;; ++groups) {
    SCOPED_TRACE(groups);
    RunSetup setup = unitScale();
    setup.groupBudget = groups;
    const ConvertedText ended = convertText(dxf, setup);
    if (ended.outcome.completed) break;
    ASSERT_EQ(ended.errorCode, ErrorCode::UserAbort);
    ASSERT_TRUE(isPrefixOf(ended.orv, whole.orv));
  }
  EXPECT_GT(groups, 300);  // the blocks are read once per instance
  // Cut at every line of the ENTITIES section: the program.
  ScratchDir dir;
  std::vector<std::vector<std::string>> jobs;
  std::vector<size_t> cuts;
  for (const size_t end : lineEnds(dxf)) {
    if (end < entities || end == dxf.size()) continue;
    const std::string n = std::to_string(cuts.size());
    dir.write("cut" + n + ".dxf", dxf.substr(0, end));
    jobs.push_back({"cut" + n + ".dxf", "cut" + n + ".orv", "-A", "7"});
    cuts.push_back(end);
  }
  const std::vector<ProcessResult> results = runAll(jobs, dir.path());
  for (size_t i = 0; i < cuts.size(); ++i) {
    SCOPED_TRACE(cuts[i]);
    const std::string n = std::to_string(i);
    EXPECT_EQ(results[i].status, 2);
    EXPECT_EQ(results[i].err.rfind("tarnovex: cut" + n + ".dxf: line ", 0), 0u) << results[i].err;
    const std::string expected = convertText(dxf.substr(0, cuts[i]), unitScale()).orv;
    EXPECT_TRUE(dir.read("cut" + n + ".orv") == expected) << "the ORV file differs";
  }
}

TEST(Robustness, PolylineWithoutSeqendThreeInsertsDeepReadsToTheEnd) {
  // The BLOCKS section passes over the unended POLYLINE up to its ENDBLK; its
  // first conversion, three INSERT levels down, takes every group after it
  // as part of it and meets the end of the input there.
  const std::string dxf = threeDeepDrawing(true);
  const ConvertedText inMemory = convertText(dxf, unitScale());
  EXPECT_FALSE(inMemory.outcome.completed);
  EXPECT_EQ(inMemory.errorCode, ErrorCode::InputReadFailed);
  // The 20 records of the first instance of C (the LINE and the ARC edges
  // long enough to keep) come first, as without the POLYLINE; what follows
  // are the POLYLINE's segments, its vertices taken from whatever groups
  // came after it.
  const ConvertedText whole = convertText(threeDeepDrawing(), unitScale());
  const size_t firstInstance = orvHeaderSize(whole.orv) + 20 * 8;
  ASSERT_GT(inMemory.orv.size(), firstInstance);
  EXPECT_TRUE(inMemory.orv.compare(0, firstInstance, whole.orv, 0, firstInstance) == 0);
  EXPECT_EQ((inMemory.orv.size() - orvHeaderSize(inMemory.orv)) % 8, 0u);

  ScratchDir dir;
  dir.write("in.dxf", dxf);
  const ProcessResult r = runTarnovex({"in.dxf", "out.orv", "-A", "7"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, diagnostic(inMemory.outcome, "in.dxf") + "\n");
  EXPECT_TRUE(dir.read("out.orv") == inMemory.orv) << "the ORV file differs";
}

TEST(Robustness, LineEndsOtherThanCrLf) {
  const std::string dxf = exampleDrawing();
  std::string lf;
  std::string cr;
  for (const char c : dxf) {
    if (c != '\r') lf += c;
    if (c != '\n') cr += c;
  }
  // One line of the ENTITIES section ends with LF alone: it runs on into the
  // next line, which shifts every later code and value.
  std::string oneLf = dxf;
  const size_t at = oneLf.find("\r\n", oneLf.find("ENTITIES") + 40);
  oneLf.erase(at, 1);
  struct Case {
    const char* what;
    std::string dxf;
  };
  const Case cases[] = {{"LF", lf}, {"CR", cr}, {"one LF among CR LF", oneLf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.write("in.dxf", c.dxf);
    const ProcessResult r = runTarnovex({"in.dxf", "out.orv"}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const ConvertedText inMemory = convertText(c.dxf);
    EXPECT_FALSE(inMemory.outcome.completed);
    EXPECT_EQ(r.err, diagnostic(inMemory.outcome, "in.dxf") + "\n");
    EXPECT_TRUE(dir.read("out.orv") == inMemory.orv) << "the ORV file differs";
  }
}

TEST(Robustness, UnreadableInput) {
  ScratchDir dir;
  dir.write("in.dxf", exampleDrawing());
  ASSERT_EQ(chmod(dir.file("in.dxf").c_str(), 0), 0);
  if (access(dir.file("in.dxf").c_str(), R_OK) == 0) {
    GTEST_SKIP() << "permission bits do not stop this user (root) from reading";
  }
  const ProcessResult r = runTarnovex({"in.dxf", "out.orv"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tarnovex: in.dxf: cannot open the DXF file: Permission denied\n");
  EXPECT_FALSE(dir.exists("out.orv"));
}

TEST(Robustness, ClosedStandardStreamsDoNotReachTheOrvFile) {
  // Started with some of its standard streams closed, the program must not
  // let the run summary, the group counter or the diagnostic land in the
  // files it opens in their place.
  const std::string dxf = exampleDrawing();
  const std::string cut = dxf.substr(0, dxf.size() / 2);
  struct Case {
    const char* closing;
    const std::string* drawing;
    int status;
  };
  const Case cases[] = {{"<&- >&-", &dxf, 0}, {">&- 2>&-", &cut, 2}, {"<&- >&- 2>&-", &cut, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closing);
    ScratchDir dir;
    dir.write("in.dxf", *c.drawing);
    const std::string command = std::string("exec \"$0\" in.dxf out.orv -S -T ") + c.closing;
    const ProcessResult r = runProgram("/bin/sh", {"-c", command, TARNOVEX_BINARY}, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(dir.read("out.orv") == convertText(*c.drawing).orv) << "the ORV file differs";
    EXPECT_EQ(dir.read("in.dxf"), *c.drawing);
  }
}

TEST(Robustness, InputWithoutLineEndsFromADevice) {
  // /dev/zero never ends and holds no line end: the position limit ends it.
  ScratchDir dir;
  const ProcessResult r = runTarnovex({"/dev/zero", "out.orv"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tarnovex: /dev/zero: line 1: the DXF file is longer than 2147483392 bytes\n");
  EXPECT_EQ(dir.read("out.orv"), "");
}

// 32767 x 32767 instances of block A, each a 32767 x 32767 array of block B:
// far more work than any run finishes. With `unknownInnerLayer` block B's
// header names a layer that is not in the table, so no instance of B reads an
// entity: only the block headers are read, again and again. With `oneLevel`
// the drawing inserts B itself 32767 x 32767 times, an array whose instances
// the program converts in parts on several threads.
std::string hostileArrayDrawing(bool unknownInnerLayer, bool oneLevel = false) {
  const std::vector<std::string> blocks = {
      "0", "BLOCK", "8", "0", "2", "A", "70", "0", "10", "0", "20", "0",
      "0", "INSERT", "8", "0", "2", "B", "10", "0", "20", "0", "70", "32767", "71", "32767",
      "44", "1", "45", "1",
      "0", "ENDBLK",
      "0", "BLOCK", "8", unknownInnerLayer ? "NOWHERE" : "0", "2", "B", "70", "0", "10", "0",
      "20", "0",
      "0", "LINE", "8", "0", "10", "0", "20", "0", "11", "1", "21", "1",
      "0", "ENDBLK"};
  const std::vector<std::string> entities = {"0",  "INSERT", "8",  "0",     "2",  oneLevel ? "B" : "A",
                                             "10", "0",      "20", "0",     "70", "32767",
                                             "71", "32767",  "44", "1",     "45", "1"};
  return dxfText(drawingLines(entities, layerTable({{"0", 7}}), blocks, 1000.0));
}

// The peak resident memory of a running process in kB, -1 when unknown.
long peakMemoryKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

void sleepSeconds(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The ORV file of a conversion that was stopped between two entities: the
// header and whole records.
void expectHeaderAndWholeRecords(const std::string& orv) {
  const size_t header = orvHeaderSize(orv);
  ASSERT_GT(header, 0u);
  EXPECT_EQ((orv.size() - header) % 8, 0u) << orv.size() << " bytes";
}

// A program told at `told` to stop ends within 2 s with status 2, `message`
// on standard error, nothing on standard output, and an out.orv in `dir` of
// a header and whole records.
void expectStoppedPromptly(RunningProgram& program, std::chrono::steady_clock::time_point told,
                           const std::string& message, const ScratchDir& dir) {
  ASSERT_TRUE(program.waitFor(10.0)) << "still running 10 s after it was told to stop";
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - told).count();
  EXPECT_LT(seconds, 2.0);
  const ProcessResult r = program.finish();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, message);
  expectHeaderAndWholeRecords(dir.read("out.orv"));
}

TEST(Robustness, SignalsEndAHugeArrayPromptlyAndItsMemoryStaysFlat) {
  struct Case {
    const char* what;
    bool unknownInnerLayer;
    int signal;
    bool oneLevel = false;
  };
  const Case cases[] = {{"SIGINT", false, SIGINT},
                        {"SIGTERM", false, SIGTERM},
                        {"SIGINT, headers only", true, SIGINT},
                        {"SIGTERM, headers only", true, SIGTERM},
                        {"SIGINT, in parts", false, SIGINT, true},
                        {"SIGTERM, in parts", false, SIGTERM, true}};
  constexpr size_t kCases = std::size(cases);
  // All run at once, on two threads each, so that six programs share a
  // loaded machine without starving each other.
  const ScopedEnvironment threads("TARNOVEX_THREADS", "2");
  std::vector<std::unique_ptr<ScratchDir>> dirs;
  std::vector<std::unique_ptr<RunningProgram>> programs;
  for (const Case& c : cases) {
    dirs.push_back(std::make_unique<ScratchDir>());
    dirs.back()->write("in.dxf", hostileArrayDrawing(c.unknownInnerLayer, c.oneLevel));
    programs.push_back(std::make_unique<RunningProgram>(
        TARNOVEX_BINARY, std::vector<std::string>{"in.dxf", "out.orv"}, dirs.back()->path()));
    ASSERT_TRUE(programs.back()->started());
  }
  // Sampled well after the start, once the array runs, and again later.
  // Between the two the peak may still grow as far as the program's pools
  // allow: the contexts of parts, and the output blocks that parts ahead keep
  // (3 MB at most) while the writing thread waits for the processor. What is
  // taken per instance grows without bound, by many megabytes a second.
  constexpr long kPoolGrowthKb = 4096;
  long early[kCases];
  long late[kCases];
  sleepSeconds(1.0);
  for (size_t i = 0; i < kCases; ++i) early[i] = peakMemoryKb(programs[i]->pid());
  sleepSeconds(2.0);
  for (size_t i = 0; i < kCases; ++i) late[i] = peakMemoryKb(programs[i]->pid());

  for (size_t i = 0; i < kCases; ++i) {
    SCOPED_TRACE(cases[i].what);
    RunningProgram& program = *programs[i];
    ASSERT_FALSE(program.waitFor(0)) << "the array came to an end";
    ASSERT_GT(early[i], 0);
    // Nothing is allocated per instance.
    EXPECT_LE(late[i], early[i] + kPoolGrowthKb)
        << early[i] << " kB after 1 s, " << late[i] << " kB after 3 s";

    program.sendSignal(cases[i].signal);
    expectStoppedPromptly(program, std::chrono::steady_clock::now(),
                          "tarnovex: in.dxf: the conversion was interrupted\n", *dirs[i]);
  }
}

TEST(Robustness, FullDiskEndsAHugeArray) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  for (const bool oneLevel : {false, true}) {
    SCOPED_TRACE(oneLevel ? "in parts" : "nested");
    ScratchDir dir;
    dir.write("in.dxf", hostileArrayDrawing(false, oneLevel));
    RunningProgram program(TARNOVEX_BINARY, {"in.dxf", "/dev/full"}, dir.path());
    ASSERT_TRUE(program.waitFor(20.0)) << "still writing to a full disk after 20 s";
    const ProcessResult r = program.finish();
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tarnovex: in.dxf: cannot write the ORV file: No space left on device\n");
  }
}

// A pseudo-terminal whose far end is the program's standard input.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (name == nullptr) return;
    terminalName_ = name;
    // Kept open here, so that the terminal's mode can be read after the run.
    terminal_ = open(name, O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return terminal_ >= 0; }
  const std::string& terminalName() const { return terminalName_; }
  bool press(char key) const { return write(master_, &key, 1) == 1; }
  tcflag_t localModes() const {
    termios mode{};
    tcgetattr(terminal_, &mode);
    return mode.c_lflag;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
  std::string terminalName_;
};

TEST(Robustness, EscOnTheTerminalEndsAHugeArrayPromptly) {
  for (const int kind : {0, 1, 2}) {
    const bool unknownInnerLayer = kind == 1;
    const bool oneLevel = kind == 2;
    SCOPED_TRACE(kind == 0 ? "lines" : kind == 1 ? "headers only" : "in parts");
    PseudoTerminal terminal;
    if (!terminal.ok()) GTEST_SKIP() << "no pseudo-terminal can be opened here";
    const tcflag_t before = terminal.localModes();
    ScratchDir dir;
    dir.write("in.dxf", hostileArrayDrawing(unknownInnerLayer, oneLevel));
    RunningProgram program(TARNOVEX_BINARY, {"in.dxf", "out.orv"}, dir.path(),
                           terminal.terminalName());
    ASSERT_TRUE(program.started());
    sleepSeconds(0.5);
    // Any other key is dropped and the conversion goes on.
    ASSERT_TRUE(terminal.press('q'));
    sleepSeconds(0.5);
    ASSERT_FALSE(program.waitFor(0));

    ASSERT_TRUE(terminal.press('\x1b'));
    expectStoppedPromptly(program, std::chrono::steady_clock::now(),
                          "tarnovex: in.dxf: the conversion was stopped with ESC\n", dir);
    // The terminal is given back as it was: echo and line editing on.
    EXPECT_EQ(terminal.localModes() & (ECHO | ICANON), before & (ECHO | ICANON));
  }
}

TEST(Robustness, EscInAFileOnStandardInputIsNotAKeyPress) {
  // The keyboard is asked only when standard input is a terminal.
  ScratchDir dir;
  dir.write("keys", std::string(64, '\x1b'));
  dir.write("in.dxf", exampleDrawing());
  RunningProgram program(TARNOVEX_BINARY, {"in.dxf", "out.orv"}, dir.path(), dir.file("keys"));
  const ProcessResult r = program.finish(60.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(dir.read("out.orv") == convertText(exampleDrawing()).orv) << "the ORV file differs";
}

}  // namespace
}  // namespace tarnovex::test
