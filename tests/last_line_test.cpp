// -M: the last line of the input may end without its LF, as current writers
// leave the final "EOF"; the bytes up to the end are then a line. Without -M
// every line must still end with CR LF.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/line_reader.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

std::string withoutLastLineEnd(std::string text, size_t bytes) {
  text.resize(text.size() - bytes);
  return text;
}

std::string exampleText(const std::string& name) {
  std::ifstream in(std::string(TARNOVEX_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(LastLine, AnUnfinishedLineAtTheEndIsALine) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;  // read before the end of the input
    int64_t end;                     // the position after them
    std::string cause;               // of the next read
  };
  const std::string ends = "the DXF file ends before the group 0 \"EOF\"";
  const std::string noLf = "no line ends: the DXF file holds no line feed";
  const Case cases[] = {
      {"0\nEOF", {"0", "EOF"}, 5, ends},
      {"0\nEOF\n", {"0", "EOF"}, 6, ends},
      {"0\r\nEOF\r", {"0", "EOF"}, 7, ends},  // the CR of a cut CR LF is no text
      {"0\nE O F  ", {"0", "EOF"}, 9, ends},
      {"0\n  ", {"0", ""}, 4, ends},  // spaces are bytes of a line
      {"0\nEOF\r\r", {"0", "EOF\r"}, 7, ends},
      {"0\n" + std::string(60, 'x'), {"0", std::string(46, 'x')}, 62, ends},
      // Without any LF the input is still told to have no line ends.
      {"EOF", {"EOF"}, 3, noLf},
      {"", {}, 0, "the DXF file is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    MemorySource source(c.input);
    LineReader reader;
    reader.attach(&source);
    GroupText text;
    for (const std::string& expected : c.lines) {
      reader.readLine(text, true);
      EXPECT_EQ(text.view(), expected);
    }
    EXPECT_EQ(reader.position(), c.end);
    const std::optional<FailureReport> failure = fatalReport([&] { reader.readLine(text, true); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, ErrorCode::InputReadFailed);
    EXPECT_EQ(failure->cause, c.cause);
  }
}

TEST(LastLine, CodeLineAtTheEndIsReadToo) {
  MemorySource source("  0");
  LineReader reader;
  reader.attach(&source);
  GroupText scratch;
  EXPECT_EQ(reader.readCodeLine(scratch, true), 0);
  EXPECT_EQ(reader.position(), 3);
}

TEST(LastLine, DrawingWhoseEofHasNoLineEndConverts) {
  const Groups lines = modernDrawing(modernEntity(
      "LINE", "0", "AcDbLine",
      {"10", "0.0", "20", "0.0", "30", "0.0", "11", "800.0", "21", "0.0", "31", "0.0"}));
  const std::string lf = lfText(lines);
  const std::string crLf = dxfText(lines);
  const ConvertedText whole = convertText(lf, modernScale());
  ASSERT_TRUE(whole.outcome.completed) << diagnostic(whole.outcome, "in.dxf");
  for (const std::string& text :
       {withoutLastLineEnd(lf, 1), withoutLastLineEnd(crLf, 1), withoutLastLineEnd(crLf, 2)}) {
    SCOPED_TRACE(testing::PrintToString(text.substr(text.size() - 8)));
    const ConvertedText run = convertText(text, modernScale());
    EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
    EXPECT_EQ(run.orv, whole.orv);
  }
  // Without -M a line without its CR LF is no line: an R12 drawing cut so
  // fails on its last line as before.
  const std::vector<std::string> r12 =
      drawingLines({"0", "LINE", "8", "0", "10", "0.0", "20", "0.0", "11", "800.0", "21", "0.0"});
  const ConvertedText strict = convertText(withoutLastLineEnd(dxfText(r12), 2), unitScale());
  EXPECT_EQ(strict.errorCode, ErrorCode::InputReadFailed);
  EXPECT_EQ(diagnostic(strict.outcome, "in.dxf"),
            "tarnovex: in.dxf: line " + std::to_string(r12.size()) +
                ": the DXF file ends before the group 0 \"EOF\"");
  RunSetup modern = unitScale();
  modern.modern = true;
  EXPECT_TRUE(convertText(withoutLastLineEnd(dxfText(r12), 2), modern).outcome.completed);
}

TEST(LastLine, ConvertedInPartsAlike) {
  // The example without the LF after its EOF, and cut anywhere in its last
  // lines: the parts on three threads end as one thread does.
  const std::string bracket = exampleText("bracket-r2000.dxf");
  ASSERT_EQ(bracket.substr(bracket.size() - 4), "EOF\n");
  RunSetup modern;
  modern.modern = true;
  for (size_t cut = 1; cut <= 40; cut += 3) {
    const std::string text = withoutLastLineEnd(bracket, cut);
    SCOPED_TRACE("the last " + std::to_string(cut) + " bytes cut");
    const ConvertedText one = convertText(text, modern);
    EXPECT_EQ(one.outcome.completed, cut == 1);
    RunSetup parts = modern;
    parts.threads = 3;
    parts.chunkBytes = 200;
    const ConvertedText parted = convertText(text, parts);
    EXPECT_TRUE(parted.orv == one.orv);
    EXPECT_EQ(parted.outcome.completed, one.outcome.completed);
    EXPECT_EQ(diagnostic(parted.outcome, "in.dxf"), diagnostic(one.outcome, "in.dxf"));
  }
}

}  // namespace
}  // namespace tarnovex::test
