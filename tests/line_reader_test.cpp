// The DXF line rules: spaces dropped, CR LF ends a line, 46 characters kept,
// every byte counted in the position.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dxf/line_reader.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

using namespace std::string_literals;

struct Line {
  std::string text;
  int64_t end;  // the position after the line
};

std::vector<Line> readAll(const std::string& input, size_t lines) {
  MemorySource source(input);
  LineReader reader;
  reader.attach(&source);
  std::vector<Line> out;
  GroupText text;
  for (size_t i = 0; i < lines; ++i) {
    const int64_t start = reader.position();
    const int64_t consumed = reader.readLine(text, false);
    EXPECT_EQ(consumed, reader.position() - start);
    out.push_back({std::string(text.view()), reader.position()});
  }
  return out;
}

std::optional<FailureReport> failureReading(ByteSource& source, size_t lines) {
  LineReader reader;
  reader.attach(&source);
  GroupText text;
  return fatalReport([&] {
    for (size_t i = 0; i <= lines; ++i) reader.readLine(text, false);
  });
}

TEST(LineReader, LineRules) {
  const std::string chars46 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij";
  ASSERT_EQ(chars46.size(), 46u);
  struct Case {
    std::string input;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {"10\r\n", {{"10", 4}}},
      {"   10\r\n", {{"10", 7}}},
      {"ENDSEC   \r\n", {{"ENDSEC", 11}}},
      {"my layer name\r\n", {{"mylayername", 15}}},
      {"\r\n\r\n", {{"", 2}, {"", 4}}},
      {"A\r  \n", {{"A", 5}}},            // spaces between CR and LF
      {"a\tb\t\r\n", {{"a\tb\t", 6}}},    // tabs stay
      {"A\nB\r\n", {{"A\nB", 5}}},        // a LF without CR is a character
      {"\n\r\n", {{"\n", 3}}},
      {"A\rB\r\n", {{"A\rB", 5}}},
      {"A\r\r\n", {{"A\r", 4}}},
      {"AB\0CD\r\nE\r\n"s, {{"AB", 7}, {"E", 10}}},  // a zero byte ends the text
      {"\0\r\n"s, {{"", 3}}},
      {chars46 + "\r\n", {{chars46, 48}}},
      {chars46 + "XYZ\r\nnext\r\n", {{chars46, 51}, {"next", 57}}},
      {"A B C " + chars46 + "\r\n", {{"ABC" + chars46.substr(0, 43), 54}}},
      {std::string(200, 'x') + "\r\n" + "0\r\n", {{std::string(46, 'x'), 202}, {"0", 205}}},
      {chars46 + "\r\r\n", {{chars46, 49}}},  // the CR kept as 47th character is cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    const std::vector<Line> lines = readAll(c.input, c.lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.lines[i].text) << "line " << i;
      EXPECT_EQ(lines[i].end, c.lines[i].end) << "line " << i;
    }
  }
}

TEST(LineReader, EndOfInputEndsTheConversion) {
  struct Case {
    std::string input;
    size_t goodLines;  // lines read before the failing one
    std::string cause;
    int64_t position;
  };
  const std::string ends = "the DXF file ends before the group 0 \"EOF\"";
  const std::string noCrLf = "no line ends with CR LF; DXF lines must end with CR LF";
  const Case cases[] = {
      {"", 0, "the DXF file is empty", -1},
      {"0\r\nSECTION\r\n", 2, ends, 12},  // the last line ends at the end of the file
      {"0\r\nSECTION", 1, ends, 3},
      {"0\r\nSECTION\r", 1, ends, 3},
      {"0\nSECTION\n2\nHEADER\n", 0, noCrLf, -1},
      {"0\rSECTION\r", 0, noCrLf, -1},
      {"0", 0, noCrLf, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    MemorySource source(c.input);
    const std::optional<FailureReport> failure = failureReading(source, c.goodLines);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, ErrorCode::InputReadFailed);
    EXPECT_EQ(failure->cause, c.cause);
    EXPECT_EQ(failure->position, c.position);
  }
}

class FailingSource : public ByteSource {
 public:
  int64_t readAt(int64_t, char*, size_t) override { return -1; }
};

TEST(LineReader, ReadErrorEndsTheConversion) {
  FailingSource source;
  const std::optional<FailureReport> failure = failureReading(source, 0);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, ErrorCode::InputReadFailed);
  EXPECT_EQ(failure->cause, "cannot read the DXF file: read error");
  EXPECT_EQ(failure->position, -1);
}

// Endless "ab" CR LF lines at every offset, so that positions near the limit
// can be reached with a seek.
class EndlessLines : public ByteSource {
 public:
  int64_t readAt(int64_t offset, char* buffer, size_t size) override {
    for (size_t i = 0; i < size; ++i) buffer[i] = "ab\r\n"[(offset + static_cast<int64_t>(i)) % 4];
    return static_cast<int64_t>(size);
  }
};

TEST(LineReader, PositionLimit) {
  constexpr int64_t limit = 2147483392;
  EndlessLines source;
  LineReader reader;
  reader.attach(&source);
  GroupText text;
  reader.seek(limit - 4);
  reader.readLine(text, false);  // ends exactly at the limit: still read
  EXPECT_EQ(text.view(), "ab");
  EXPECT_EQ(reader.position(), limit);
  const std::optional<FailureReport> failure = fatalReport([&] { reader.readLine(text, false); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, ErrorCode::InputTooLong);
  EXPECT_EQ(failure->position, limit);

  // A line that starts below the limit and ends past it fails as well.
  reader.seek(limit - 1);
  EXPECT_EQ(fatalReport([&] { reader.readLine(text, false); })->code, ErrorCode::InputTooLong);
}

TEST(LineReader, SeekRereadsFromAnyPosition) {
  // More than the reader keeps in memory, so seeking back reads the input again.
  std::string input;
  std::vector<int64_t> starts;
  for (int i = 0; i < 150000; ++i) {
    starts.push_back(static_cast<int64_t>(input.size()));
    input += std::string(static_cast<size_t>(i % 7), ' ') + std::to_string(i) + "\r\n";
  }
  MemorySource source(input);
  LineReader reader;
  reader.attach(&source);
  GroupText text;
  for (int i = 0; i < 150000; ++i) {
    ASSERT_EQ(reader.position(), starts[static_cast<size_t>(i)]);
    reader.readLine(text, false);
    ASSERT_EQ(text.view(), std::to_string(i));
  }
  EXPECT_EQ(reader.position(), static_cast<int64_t>(input.size()));
  for (int i : {0, 70000, 12, 12, 99999, 149998}) {
    SCOPED_TRACE(i);
    reader.seek(starts[static_cast<size_t>(i)]);
    reader.readLine(text, false);
    EXPECT_EQ(text.view(), std::to_string(i));
    reader.readLine(text, false);
    EXPECT_EQ(text.view(), std::to_string(i + 1));
  }
  reader.seek(starts.back());
  reader.readLine(text, false);
  EXPECT_EQ(text.view(), "149999");
  EXPECT_EQ(fatalReport([&] { reader.readLine(text, false); })->code, ErrorCode::InputReadFailed);
}

TEST(LineReader, LineNumberOfAPosition) {
  MemorySource source("0\r\nSECTION\r\n2\r\nHEADER\r\n");
  LineReader reader;
  reader.attach(&source);
  EXPECT_EQ(reader.lineNumberAt(0, false), 1);
  EXPECT_EQ(reader.lineNumberAt(3, false), 2);
  EXPECT_EQ(reader.lineNumberAt(15, false), 4);
  EXPECT_EQ(reader.lineNumberAt(23, false), 5);  // the line after the last
  EXPECT_EQ(reader.position(), 0);               // the reader is left where it was
}

}  // namespace
}  // namespace tarnovex::test
