// The three programs as a user meets them: `--help` and `--version`, every
// other command line as before, and `cmake --install` with the manual pages.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/version.h"
#include "tests/process_runner.h"
#include "tools/view_command_line.h"

namespace tarnovex::test {
namespace {

// Runs the built programs as child processes and compares their exit status, standard output and,
// in most tests, standard error with what a user should get. The help, version, install and manual
// tests loop over one table of programs, so a row added there is checked by all four. Help output
// is first split into lines, which also checks and strips each line ending, and is then matched by
// line start. The install test works on a copy under a scratch prefix, while the others use the
// build tree.
struct Program {
  const char* name;
  const char* binary;
  const char* lineEnd;                // the converter ends its console lines with CR LF
  std::vector<std::string> switches;  // each must have its line in the help
};

// A switch is written with its argument, as the help prints it; the manual test cuts it at the
// space. With an empty list only --help and --version are looked for.
const Program kPrograms[] = {
    {"tarnovex", TARNOVEX_BINARY, "\r\n", {"-A n", "-C n", "-E", "-F", "-M", "-S", "-T", "-Z f"}},
    {"orvdump", ORVDUMP_BINARY, "\n", {}},
    {"orvview", ORVVIEW_BINARY, "\n", {"-o FILE", "--format FMT", "--view VIEW", "--size PX"}},
};

// The lines of `text`, each of which must end with `lineEnd`.
std::vector<std::string> linesOf(const std::string& text, const std::string& lineEnd) {
  std::vector<std::string> lines;
  size_t at = 0;
  // Empty text gives no lines and no failure, so callers must check for that themselves.
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "unended line: " << text.substr(at);
      break;
    }
    // The '\n' is kept so that the whole ending can be compared: "ab\r\n" gives four characters,
    // of which the last two are checked and then cut.
    std::string line = text.substr(at, end + 1 - at);
    EXPECT_EQ(line.substr(line.size() - lineEnd.size()), lineEnd) << line;
    line.resize(line.size() - lineEnd.size());
    // Catches CR LF from a program that should write a bare LF: "ab\r\n" passes the check above
    // but leaves "ab\r".
    EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

bool hasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines) {
    // compare() stops at the end of a line shorter than `start`, which then simply differs.
    if (line.compare(0, start.size(), start) == 0) return true;
  }
  return false;
}

TEST(ProgramInfo, HelpListsTheUsageEverySwitchAndTheManual) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const ProcessResult r = runProgram(p.binary, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = linesOf(r.out, p.lineEnd);
    // front() and back() below need a line; a failure here also ends the test for the remaining
    // programs.
    ASSERT_FALSE(lines.empty());
    // 7 is the length of "Usage: ", so for orvdump the first 14 characters are compared and the
    // rest is free.
    EXPECT_EQ(lines.front().substr(0, 7 + std::string(p.name).size()),
              std::string("Usage: ") + p.name);
    std::vector<std::string> switches = p.switches;
    switches.insert(switches.end(), {"--help", "--version"});
    for (const std::string& s : switches) {
      // The space after the switch keeps a longer switch with the same beginning from matching.
      EXPECT_TRUE(hasLineStartingWith(lines, "  " + s + " ")) << s;
    }
    EXPECT_TRUE(hasLineStartingWith(lines, "Exit status: 0 "));
    EXPECT_EQ(lines.back(), std::string("The manual: man ") + p.name);
  }
}

TEST(ProgramInfo, VersionIsTheBuildsOne) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const ProcessResult r = runProgram(p.binary, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, std::string(p.name) + " " + kVersion + p.lineEnd);
  }
  // With an empty version the comparisons above would pass for programs that print none.
  EXPECT_NE(std::string(kVersion), "");
}

// Only the whole command line asks for help or the version: anything else is
// read as it always was.
TEST(ProgramInfo, OtherCommandLinesAreReadAsBefore) {
  struct Case {
    const char* binary;
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  const std::string viewUsage = tools::kViewUsage;
  const Case cases[] = {
      {TARNOVEX_BINARY, {"--help", "in.dxf"}, 1, "error: invalid option --help\r\n"},
      {TARNOVEX_BINARY,
       {"in.dxf", "out.orv", "--version"},
       1,
       "error: invalid option --version\r\n"},
      {TARNOVEX_BINARY, {"--HELP"}, 1, "error: invalid option --HELP\r\n"},
      {TARNOVEX_BINARY, {"-help"}, 1, "error: invalid option -help\r\n"},
      {TARNOVEX_BINARY, {"--help", "--help"}, 1, "error: invalid option --help\r\n"},
      {ORVDUMP_BINARY, {"--version", "a.orv"}, 1, "Usage: orvdump FILE.orv\n"},
      {ORVVIEW_BINARY, {"--help", "a.orv"}, 1, "orvview: unknown option --help\n" + viewUsage},
      {ORVVIEW_BINARY, {"-h"}, 1, "orvview: unknown option -h\n" + viewUsage},
  };
  for (const Case& c : cases) {
    // The inner parentheses make a std::string first, as two C strings cannot be added; front()
    // needs every case to have an argument.
    SCOPED_TRACE(c.binary + (" " + c.args.front()));
    const ProcessResult r = runProgram(c.binary, c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
}

bool isExecutable(const std::string& path) {
  // stat() follows links, so a link to a program counts; a missing path or a directory does not.
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) != 0;
}

TEST(Install, PutsTheProgramsAndTheirManualPagesUnderThePrefix) {
  ScratchDir dir;
  const std::string prefix = dir.file("prefix");
  // This copies from the build tree without building, so the programs must be built beforehand.
  const ProcessResult install =
      runProgram(CMAKE_PROGRAM, {"--install", TARNOVEX_BUILD_DIR, "--prefix", prefix});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::string binary = prefix + "/bin/" + p.name;
    ASSERT_TRUE(isExecutable(binary));
    EXPECT_EQ(runProgram(binary, {"--version"}).out,
              std::string(p.name) + " " + kVersion + p.lineEnd);
    // This path starts at the scratch directory, so its "prefix" must match the name given above.
    const std::string page = dir.read(std::string("prefix/share/man/man1/") + p.name + ".1");
    EXPECT_NE(page.find(std::string("\"tarnovex ") + kVersion + "\""), std::string::npos);
  }
}

// `man -l` reads each page without a warning from the formatter, and the
// page has the sections a user looks for.
TEST(Install, ManualPagesReadCleanly) {
  if (std::string(MAN_PROGRAM).empty()) GTEST_SKIP() << "no man program on this machine";
  // These fix the line width, pager and locale that the text matched below depends on, and must
  // stay named objects to last through the loop.
  const ScopedEnvironment width("MANWIDTH", "80");
  const ScopedEnvironment pager("MANPAGER", "cat");
  const ScopedEnvironment locale("LC_ALL", "C.UTF-8");
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::string page = std::string(TARNOVEX_BUILD_DIR) + "/man/" + p.name + ".1";
    const ProcessResult r = runProgram(MAN_PROGRAM, {"--warnings", "-l", page});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "EXAMPLES"}) {
      // The newlines on both sides require the heading to stand alone on its line, not just appear
      // in the text.
      EXPECT_NE(r.out.find(std::string("\n") + section + "\n"), std::string::npos) << section;
    }
    for (const std::string& s : p.switches) {
      // "--size PX" gives "--size"; "-E" has no space, so find() returns npos and the whole string
      // is kept.
      const std::string option = s.substr(0, s.find(' '));
      EXPECT_NE(r.out.find("       " + option), std::string::npos) << option;
    }
    EXPECT_NE(r.out.find("--version"), std::string::npos);
  }
}

}  // namespace
}  // namespace tarnovex::test
