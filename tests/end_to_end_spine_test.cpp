// The built program: command-line messages and exit statuses, the run
// summary, the -T counter, the ORV bytes, and the failures that come from the
// files themselves.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

// 19 groups: the extents (0, 0)-(100, 100), view centre (40, 20), view size 10
// and the view direction (0, 0, 1). Automatic scale: code 7, factor 25.
const std::string kDrawing = dxfText({
    "0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMAX",
    "10", "100", "20", "100", "9", "$VIEWCTR", "10", "40", "20", "20", "9", "$VIEWSIZE",
    "40", "10", "9", "$VIEWDIR", "10", "0", "20", "0", "30", "1", "0", "ENDSEC", "0", "EOF"});

// The second list starts with the view scaled by 25: 40 * 25 = 1000, 10 * 25 = 250 and 20 * 25 =
// 500. The fifth number, 3250, is 3000 more than the scaled view size, as it is in the other
// headers expected below.
const std::string kAutoHeader = orvHeader("7,1,0", "1000,250,500,1000,3250,500,0,20,0,0,16384");

// The file names are fixed, so this suits only runs called with exactly in.dxf and out.orv.
std::string summary(const std::string& area, const std::string& circle, const std::string& edge,
                    const std::string& flag, const std::string& zoom) {
  return "TARNOVEX\r\n  Dxf  file : in.dxf\r\n  Orva file : out.orv\r\n  Area      : " + area +
         "\r\n  Circle    : " + circle + "\r\n  Edge      : " + edge + "\r\n  Flag      : " + flag +
         "\r\n  Zoom      : " + zoom + "\r\n";
}

// The -T counter for groups 1..n, each overwriting the last on one line.
std::string counter(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    const std::string number = std::to_string(i);
    // The number is right-aligned in ten columns and followed by a carriage return without a line
    // feed; 27 gives eight spaces, "27" and "\r". A 32-bit int has at most ten digits, so the
    // unsigned subtraction cannot wrap.
    text += std::string(10 - number.size(), ' ') + number + "\r";
  }
  return text;
}

TEST(EndToEnd, CommandLineErrorsExitWithStatusOne) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // Switches work in either case and in any position. One that needs a number takes the next
  // argument even if it starts with a minus, so "-a -1" is reported as a range error; "-C" with
  // nothing after it counts as 0. With "-S" given as well, the error still appears without a
  // summary.
  const Case cases[] = {
      {{}, "Usage: TARNOVEX dxf_file orv_file [-A n] [-C n] [-E] [-F] [-S] [-T] [-Z f]\r\n"},
      {{"in.dxf"},
       "error: Usage TARNOVEX dxf_file orv_file [-A n] [-C n] [-E] [-F] [-S] [-T] [-Z f]\r\n"},
      {{"-s", "-t"},
       "error: Usage TARNOVEX dxf_file orv_file [-A n] [-C n] [-E] [-F] [-S] [-T] [-Z f]\r\n"},
      {{"in.dxf", "out.orv", "third.orv"}, "error: too many file name\r\n"},
      {{"in.dxf", "out.orv", "-x"}, "error: invalid option -x\r\n"},
      {{"-", "in.dxf", "out.orv"}, "error: invalid option -\r\n"},
      {{"-S", "in.dxf", "out.orv", "-a", "9"}, "error: area = 9\r\n       area 0..8\r\n"},
      {{"in.dxf", "out.orv", "-a", "-1"}, "error: area = -1\r\n       area 0..8\r\n"},
      {{"in.dxf", "out.orv", "-c", "2"}, "error: circle = 2\r\n       circle 3 to 36\r\n"},
      {{"in.dxf", "out.orv", "-c", "37"}, "error: circle = 37\r\n       circle 3 to 36\r\n"},
      {{"in.dxf", "out.orv", "-C"}, "error: circle = 0\r\n       circle 3 to 36\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ScratchDir dir;
    // The DXF file is valid, so a failure here comes from the arguments alone.
    dir.write("in.dxf", kDrawing);
    const ProcessResult r = runTarnovex(c.args, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    // Command-line errors go to standard output with status 1; failures during conversion go to
    // standard error with status 2.
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(dir.exists("out.orv"));  // nothing is opened before the checks
    EXPECT_FALSE(dir.exists("third.orv"));
  }
}

TEST(EndToEnd, ConversionsWriteTheOrvFile) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string orv;
  };
  // Zoom 0.1 turns the view into 4, 1 and 2. Area 3 gives a factor of 1/20: 40 becomes 2, 20
  // becomes 1, and 10 becomes 0.5, written as 0. "-F" sets the third number of the first list to
  // 1. The counter reaches 19 + 8 = 27, and follows the summary even when "-t" comes first.
  const Case cases[] = {
      {{"in.dxf", "out.orv"}, "", kAutoHeader},
      {{"-s", "in.dxf", "out.orv"}, summary("auto", "24", "off", "metric", "auto"), kAutoHeader},
      {{"in.dxf", "-S", "-z", "0.1", "out.orv", "-E", "-c", "12"},
       summary("auto", "12", "on", "metric", "  0.1000"),
       orvHeader("7,1,0", "4,1,2,4,3001,2,0,20,0,0,16384")},
      {{"in.dxf", "out.orv", "-a", "3", "-F", "-s"}, summary("3", "24", "off", "US feet & inch", "auto"),
       orvHeader("3,20,1", "2,0,1,2,3000,1,0,20,0,0,16384")},
      {{"in.dxf", "out.orv", "-A", "8", "-f"}, "",
       orvHeader("7,1,1", "1000,250,500,1000,3250,500,0,20,0,0,16384")},
      // The counter also counts the 8 groups of the extents pre-scan.
      {{"in.dxf", "out.orv", "-T"}, counter(27), kAutoHeader},
      {{"-t", "-s", "in.dxf", "out.orv"}, summary("auto", "24", "off", "metric", "auto") + counter(27),
       kAutoHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ScratchDir dir;
    dir.write("in.dxf", kDrawing);
    dir.write("out.orv", "an older file, replaced");
    const ProcessResult r = runTarnovex(c.args, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.read("out.orv"), c.orv);
  }
}

TEST(EndToEnd, FailedConversionPrintsOnlyTheSummaryOnStandardOutput) {
  ScratchDir dir;
  dir.write("in.dxf", kDrawing.substr(0, kDrawing.size() - 8));  // without "0 EOF"
  const ProcessResult r = runTarnovex({"in.dxf", "out.orv", "-s"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, summary("auto", "24", "off", "metric", "auto"));
  EXPECT_EQ(r.err, "tarnovex: in.dxf: line 37: the DXF file ends before the group 0 \"EOF\"\n");
  EXPECT_EQ(dir.read("out.orv"), kAutoHeader);  // what was written stays
}

TEST(EndToEnd, FileFailures) {
  ScratchDir dir;
  dir.write("in.dxf", kDrawing);
  // A folder stands in for a file that exists but cannot be used as one.
  ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string err;
    const char* created;  // the ORV file the run leaves, empty; nullptr: none
  };
  // The cases show the order of the steps. A missing DXF file fails before the ORV file is
  // created, so nothing is left. A folder can be opened for reading on Linux and fails at the
  // first read, by which time the ORV file exists, empty.
  const Case cases[] = {
      {"missing DXF file", {"missing.dxf", "new.orv"},
       "tarnovex: missing.dxf: cannot open the DXF file: No such file or directory\n", nullptr},
      {"ORV in a missing folder", {"in.dxf", "nowhere/new.orv"},
       "tarnovex: in.dxf: cannot create the ORV file nowhere/new.orv: No such file or directory\n",
       nullptr},
      {"ORV path is a folder", {"in.dxf", "folder"},
       "tarnovex: in.dxf: cannot create the ORV file folder: Is a directory\n", nullptr},
      {"DXF path is a folder", {"folder", "new.orv"},
       "tarnovex: folder: cannot read the DXF file: Is a directory\n", "new.orv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult r = runTarnovex(c.args, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    if (c.created != nullptr) {
      EXPECT_EQ(dir.read(c.created), "");
    } else {
      EXPECT_FALSE(dir.exists("new.orv"));
    }
    // The cases share one directory, so a file left here would upset the check for new.orv in a
    // later case. When there is none, unlink just fails and its result is ignored.
    unlink(dir.file("new.orv").c_str());
  }
}

TEST(EndToEnd, FullDiskEndsTheConversion) {
  // Linux lets a program open this device but fails each write with "No space left on device", so
  // the error arises from writing and not from creating the file.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // A 200 x 200 array of a block holding one LINE: 640000 record bytes, far
  // more than the output buffer holds, so the failure comes in the middle.
  const std::vector<std::string> blocks = {"0", "BLOCK", "8", "0", "2", "L", "70", "0", "10", "0",
                                           "20", "0", "0", "LINE", "8", "0", "10", "0", "20", "0",
                                           "11", "5", "21", "5", "0", "ENDBLK"};
  // 70 and 71 give 200 columns and 200 rows. Each copy of the LINE is two records of 8 bytes, so
  // 200 * 200 * 16 = 640000.
  const std::vector<std::string> entities = {"0", "INSERT", "8", "0", "2", "L", "70", "200",
                                             "71", "200", "44", "10", "45", "10"};
  struct Case {
    const char* what;
    std::string dxf;
    std::vector<std::string> switches;
    std::string out;
  };
  // The header alone is small enough to wait in the buffer, so its failure must still be noticed
  // when the buffer is flushed. The summary is spelled out because its ORV name is not out.orv.
  const Case cases[] = {
      {"header only", kDrawing, {}, ""},
      {"header only, with the summary", kDrawing, {"-S"},
       "TARNOVEX\r\n  Dxf  file : in.dxf\r\n  Orva file : /dev/full\r\n  Area      : auto\r\n"
       "  Circle    : 24\r\n  Edge      : off\r\n  Flag      : metric\r\n  Zoom      : auto\r\n"},
      {"records beyond the output buffer",
       dxfText(drawingLines(entities, layerTable({{"0", 7}}), blocks, 5000.0)), {}, ""},
  };
  // Converts the drawing in memory first, to make sure the last case really exceeds 131072 bytes;
  // a shrunken drawing would otherwise repeat the header cases unnoticed.
  ASSERT_GT(convertText(cases[2].dxf).orv.size(), size_t{1} << 17);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.write("in.dxf", c.dxf);
    std::vector<std::string> args = {"in.dxf", "/dev/full"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    const ProcessResult r = runTarnovex(args, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "tarnovex: in.dxf: cannot write the ORV file: No space left on device\n");
  }
}

TEST(EndToEnd, OrvPathNamingTheDxfFileLeavesItUntouched) {
  ScratchDir dir;
  dir.write("in.dxf", kDrawing);
  ASSERT_EQ(symlink("in.dxf", dir.file("soft.orv").c_str()), 0);
  // A hard link shares no path with the original and is not a link to follow, so comparing
  // resolved names would miss it; the files themselves have to be compared.
  ASSERT_EQ(link(dir.file("in.dxf").c_str(), dir.file("hard.orv").c_str()), 0);
  // "here" points back to its own directory, which gives the same file a path through another
  // folder.
  ASSERT_EQ(symlink(".", dir.file("here").c_str()), 0);
  // Each pair names the DXF file and the ORV file.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"in.dxf", "in.dxf"},   {"in.dxf", "./in.dxf"},        {"in.dxf", "soft.orv"},
      {"in.dxf", "hard.orv"}, {"in.dxf", dir.file("in.dxf")}, {"in.dxf", "here/in.dxf"},
      {"soft.orv", "in.dxf"}, {"here/soft.orv", "hard.orv"}};
  for (const auto& [dxf, orv] : names) {
    SCOPED_TRACE(dxf + " " + orv);
    const ProcessResult r = runTarnovex({dxf, orv}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The message repeats both names as they were typed, not as resolved.
    EXPECT_EQ(r.err, "tarnovex: " + dxf + ": the ORV file " + orv + " is the DXF file itself\n");
    // Opening the ORV path for writing would empty the drawing, so the comparison has to come
    // before that.
    EXPECT_EQ(dir.read("in.dxf"), kDrawing);
  }
}

TEST(EndToEnd, BundledExampleConverts) {
  ScratchDir dir;
  // Both paths are complete, so the run does not depend on a working directory.
  const ProcessResult r =
      runTarnovex({std::string(TARNOVEX_SOURCE_DIR) + "/examples/house.dxf", dir.file("house.orv")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The 36 bytes are 31 of text, the byte 0x1A and two line ends. Just this opening is compared;
  // the numbers and records after it are not checked here.
  EXPECT_EQ(dir.read("house.orv").substr(0, 36), "ORVA_V1.0_(C)_Tallisen.Corp. 3D\x1A\r\n\r\n");
}

}  // namespace
}  // namespace tarnovex::test
