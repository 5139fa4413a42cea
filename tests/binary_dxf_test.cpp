// A binary DXF file is refused by its 22-byte sentinel, with and without -M,
// with a diagnostic that says what it is; a text file that merely resembles
// the sentinel is read as text.

#include <gtest/gtest.h>

#include <string>

#include "dxf/binary_dxf.h"
#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"

namespace tarnovex::test {
namespace {

using namespace std::string_literals;

const std::string kSentinel = "AutoCAD Binary DXF\r\n\x1a\0"s;
const std::string kRefusal =
    "the DXF file is binary DXF, which is not read; save the drawing as text (ASCII) DXF";

// The start of a binary drawing as writers of binary DXF put it: group codes
// as two bytes, low first, texts ended by a zero byte, numbers as doubles.
std::string binaryDrawing() {
  std::string bytes = kSentinel;
  bytes += "\0\0SECTION\0"s "\x02\0HEADER\0"s "\x09\0$ACADVER\0"s "\x01\0AC1024\0"s;
  bytes += "\x09\0$EXTMIN\0"s "\x0a\0"s + std::string(8, '\0');
  bytes += "\0\0ENDSEC\0"s "\0\0EOF\0"s;
  return bytes;
}

TEST(BinaryDxf, TheSentinelIsKnownExactly) {
  struct Case {
    std::string input;
    bool binary;
  };
  const Case cases[] = {
      {kSentinel, true},
      {binaryDrawing(), true},
      {kSentinel.substr(0, 21), false},          // cut before its NUL
      {"AutoCAD Binary DXF\n\x1a\0"s, false},    // LF alone
      {"autocad binary dxf\r\n\x1a\0"s, false},  // other letters
      {"  0\r\nSECTION\r\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    MemorySource source(c.input);
    EXPECT_EQ(isBinaryDxf(source), c.binary);
  }
}

TEST(BinaryDxf, IsRefusedWithAndWithoutTheSwitch) {
  RunSetup modern;
  modern.modern = true;
  for (const RunSetup& setup : {RunSetup{}, modern, unitScale()}) {
    SCOPED_TRACE(setup.modern ? "-M" : "without -M");
    const ConvertedText run = convertText(binaryDrawing(), setup);
    EXPECT_FALSE(run.outcome.completed);
    EXPECT_EQ(run.errorCode, ErrorCode::BadStructure);
    EXPECT_EQ(run.orv, "");
    EXPECT_EQ(diagnostic(run.outcome, "plan.dxf"), "tarnovex: plan.dxf: " + kRefusal);
  }
}

TEST(BinaryDxf, TheProgramSaysSoAndExitsWithStatusTwo) {
  ScratchDir dir;
  dir.write("plan.dxf", binaryDrawing());
  for (const char* word : {"-E", "-M"}) {
    SCOPED_TRACE(word);
    const ProcessResult r = runTarnovex({"plan.dxf", "plan.orv", word}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tarnovex: plan.dxf: " + kRefusal + "\n");
    EXPECT_EQ(dir.read("plan.orv"), "");
  }
}

}  // namespace
}  // namespace tarnovex::test
