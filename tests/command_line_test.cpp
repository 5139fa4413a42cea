// The command line and the run summary, as parsed and printed in-process.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/command_line.h"

namespace tarnovex::test {
namespace {

// The options a command line should give; the defaults with two file names.
struct Expected {
  std::string dxfName = "in.dxf";
  std::string orvName = "out.orv";
  int16_t circleSegments = 24;
  int16_t areaCode = 8;
  bool edgeFlag = false;
  bool unitsFlag = false;
  bool showSummary = false;
  bool traceFlag = false;
  float zoom = 0.0f;
};

// Both overloads put their options into a tuple in the same order, so one EXPECT_EQ compares them
// together. An option added to only one overload breaks the build at that comparison; one left out
// of both goes unchecked.
auto fields(const ConversionOptions& o) {
  return std::tuple(o.dxfName, o.orvName, o.circleSegments, o.areaCode, o.edgeFlag, o.unitsFlag,
                    o.showSummary, o.traceFlag, o.zoom);
}
auto fields(const Expected& o) {
  return std::tuple(o.dxfName, o.orvName, o.circleSegments, o.areaCode, o.edgeFlag, o.unitsFlag,
                    o.showSummary, o.traceFlag, o.zoom);
}

// Goes from the expected values to real options, because runSummary takes ConversionOptions. A
// field not copied here keeps its own default.
ConversionOptions options(const Expected& e) {
  ConversionOptions o;
  o.dxfName = e.dxfName;
  o.orvName = e.orvName;
  o.circleSegments = e.circleSegments;
  o.areaCode = e.areaCode;
  o.edgeFlag = e.edgeFlag;
  o.unitsFlag = e.unitsFlag;
  o.showSummary = e.showSummary;
  o.traceFlag = e.traceFlag;
  o.zoom = e.zoom;
  return o;
}

struct AcceptedCase {
  std::vector<std::string> words;
  Expected expected;
};

TEST(CommandLine, AcceptedWordsGiveTheirOptions) {
  // Two names and 29 flags make 31 words, so the third name is word 32. Were it read, the line
  // would be refused for one file name too many; that it is accepted shows the limit.
  const std::vector<std::string> thirtyWords = [] {
    std::vector<std::string> w = {"in.dxf", "out.orv"};
    w.insert(w.end(), 29, "-e");
    w.push_back("third.dxf");  // word 32: not taken
    return w;
  }();
  // Numbers are read from the front up to the first character that does not fit: the tab and plus
  // sign are passed over, 12x gives 12 and abc gives 0. A word taken as a value loses its own
  // meaning, so in -z -e the edge flag stays off, and in -a in.dxf the name is lost and the area
  // is 0. A repeated option keeps its last value.
  const AcceptedCase cases[] = {
      {{"in.dxf", "out.orv"}, Expected{}},
      {{"-a", "3", "in.dxf", "out.orv"}, Expected{.areaCode = 3}},
      {{"-A", "3", "in.dxf", "out.orv"}, Expected{.areaCode = 3}},
      {{"in.dxf", "-a", "0", "out.orv"}, Expected{.areaCode = 0}},
      {{"in.dxf", "-a", "8", "out.orv"}, Expected{.areaCode = 8}},
      {{"in.dxf", "out.orv", "-a", "\t+5"}, Expected{.areaCode = 5}},
      // -a5: only the letter counts, the value is still the next word.
      {{"in.dxf", "-a5", "7", "out.orv"}, Expected{.areaCode = 7}},
      {{"in.dxf", "out.orv", "-c", "3"}, Expected{.circleSegments = 3}},
      {{"in.dxf", "out.orv", "-C", "36"}, Expected{.circleSegments = 36}},
      {{"in.dxf", "out.orv", "-c", "12x"}, Expected{.circleSegments = 12}},
      {{"in.dxf", "out.orv", "-c", "5", "-c", "7"}, Expected{.circleSegments = 7}},
      {{"-Edge", "in.dxf", "out.orv"}, Expected{.edgeFlag = true}},
      {{"-s", "in.dxf", "-e", "out.orv", "-f", "-T"},
       Expected{.edgeFlag = true, .unitsFlag = true, .showSummary = true, .traceFlag = true}},
      {{"in.dxf", "out.orv", "-E", "-F", "-S", "-t"},
       Expected{.edgeFlag = true, .unitsFlag = true, .showSummary = true, .traceFlag = true}},
      {{"in.dxf", "out.orv", "-z", "0.1"}, Expected{.zoom = 0.1f}},
      {{"in.dxf", "out.orv", "-Z", "-2.5e1"}, Expected{.zoom = -25.0f}},
      {{"in.dxf", "out.orv", "-z", "abc"}, Expected{}},
      // A value-taking option takes the next word whatever it looks like.
      {{"in.dxf", "out.orv", "-z", "-e"}, Expected{}},
      {{"-a", "in.dxf", "x.dxf", "y.orv"}, Expected{.dxfName = "x.dxf", .orvName = "y.orv", .areaCode = 0}},
      // As the last word the value is empty and reads as 0.
      {{"in.dxf", "out.orv", "-a"}, Expected{.areaCode = 0}},
      {{"in.dxf", "out.orv", "-z"}, Expected{}},
      // Each argument is one word, spaces and all.
      {{"my drawing.dxf", "out.orv"}, Expected{.dxfName = "my drawing.dxf"}},
      {thirtyWords, Expected{.edgeFlag = true}},
  };
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const CommandLine line = parseCommandLine(c.words);
    EXPECT_TRUE(line.ok);
    EXPECT_EQ(line.messages, "");
    EXPECT_EQ(fields(line.options), fields(c.expected));
  }
}

struct RefusedCase {
  std::vector<std::string> words;
  std::string messages;
};

TEST(CommandLine, RefusedWordsGiveTheirMessage) {
  // This text answers a line with no words at all; one that has words but lacks a name gets the
  // error text below.
  const std::string usage =
      "Usage: TARNOVEX dxf_file orv_file [-A n] [-C n] [-E] [-F] [-S] [-T] [-Z f]\r\n";
  const std::string missing =
      "error: Usage TARNOVEX dxf_file orv_file [-A n] [-C n] [-E] [-F] [-S] [-T] [-Z f]\r\n";
  const std::string tooMany = "error: too many file name\r\n";
  // One flag fewer than in the accepted list puts the third name at word 31, the last one read, so
  // here it counts and the line is refused.
  const std::vector<std::string> thirtyOneWords = [] {
    std::vector<std::string> w = {"in.dxf", "out.orv"};
    w.insert(w.end(), 28, "-e");
    w.push_back("third.dxf");  // word 31: still taken
    return w;
  }();
  // The first fault from the left is reported: a b c -x complains about the names, a -x b c about
  // the option. Option faults also come before missing names, as -A 99999 shows. An empty word
  // fills a name's place without naming a file, so it can lead to either message about names.
  // Values are limited to 16 bits before the message is made: 99999 becomes 32767, and -70000
  // becomes -32767, not -32768.
  const RefusedCase cases[] = {
      {{}, usage},
      {{"in.dxf"}, missing},
      {{"-e", "-s", "-z", "2"}, missing},
      {{"in.dxf", "-a5", "out.orv"}, missing},
      {{"", "out.orv"}, missing},
      {{"", "in.dxf", "out.orv"}, tooMany},
      {{"a", "b", "c", "-x"}, tooMany},
      {thirtyOneWords, tooMany},
      {{"a", "-x", "b", "c"}, "error: invalid option -x\r\n"},
      {{"a", "b", "-"}, "error: invalid option -\r\n"},
      {{"a", "b", "-Qual"}, "error: invalid option -Qual\r\n"},
      {{"a", "b", "-a", "9"}, "error: area = 9\r\n       area 0..8\r\n"},
      {{"-A", "-1", "a", "b"}, "error: area = -1\r\n       area 0..8\r\n"},
      {{"-A", "99999"}, "error: area = 32767\r\n       area 0..8\r\n"},
      {{"a", "b", "-c", "2"}, "error: circle = 2\r\n       circle 3 to 36\r\n"},
      {{"a", "b", "-C", "37"}, "error: circle = 37\r\n       circle 3 to 36\r\n"},
      {{"a", "b", "-c", "-70000"}, "error: circle = -32767\r\n       circle 3 to 36\r\n"},
      {{"a", "b", "-c"}, "error: circle = 0\r\n       circle 3 to 36\r\n"},
      {{"-c", "x", "-a", "9"}, "error: circle = 0\r\n       circle 3 to 36\r\n"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const CommandLine line = parseCommandLine(c.words);
    EXPECT_FALSE(line.ok);
    EXPECT_EQ(line.messages, c.messages);
  }
}

TEST(RunSummary, ShowsEveryOption) {
  struct Case {
    Expected options;
    std::string summary;
  };
  // The zoom is printed at least eight characters wide with four decimals, so 0.1 gets two leading
  // blanks and -2 gets one. Area 8 and zoom 0 read as auto, while area 0 is printed as a number.
  const Case cases[] = {
      {Expected{},
       "TARNOVEX\r\n"
       "  Dxf  file : in.dxf\r\n"
       "  Orva file : out.orv\r\n"
       "  Area      : auto\r\n"
       "  Circle    : 24\r\n"
       "  Edge      : off\r\n"
       "  Flag      : metric\r\n"
       "  Zoom      : auto\r\n"},
      {Expected{.circleSegments = 3, .areaCode = 0, .edgeFlag = true, .unitsFlag = true,
              .zoom = 0.1f},
       "TARNOVEX\r\n"
       "  Dxf  file : in.dxf\r\n"
       "  Orva file : out.orv\r\n"
       "  Area      : 0\r\n"
       "  Circle    : 3\r\n"
       "  Edge      : on\r\n"
       "  Flag      : US feet & inch\r\n"
       "  Zoom      :   0.1000\r\n"},
      {Expected{.areaCode = 7, .zoom = -2.0f},
       "TARNOVEX\r\n"
       "  Dxf  file : in.dxf\r\n"
       "  Orva file : out.orv\r\n"
       "  Area      : 7\r\n"
       "  Circle    : 24\r\n"
       "  Edge      : off\r\n"
       "  Flag      : metric\r\n"
       "  Zoom      :  -2.0000\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    EXPECT_EQ(runSummary(options(c.options)), c.summary);
  }
}

TEST(RunSummary, WideZoomOverflowsItsColumns) {
  // 12345.5 takes ten characters with its four decimals and must be printed whole, not cut to
  // eight. It is exact as a float, so no rounding shows. The zoom line has to be the last one, as
  // the text from it to the end is compared.
  const std::string summary = runSummary(options(Expected{.zoom = 12345.5f}));
  EXPECT_EQ(summary.substr(summary.rfind("  Zoom")), "  Zoom      : 12345.5000\r\n");
}

}  // namespace
}  // namespace tarnovex::test
