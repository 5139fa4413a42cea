// Groups: the code line's leading integer, the value line, positions, seeks,
// skipping and the -T group counter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

TEST(GroupReader, CodeIsTheLeadingIntegerOfTheCodeLine) {
  struct Case {
    std::string codeLine;
    int16_t code;
  };
  // Spaces are dropped from the line before its integer is read, so "- 5" gives -5. A tab is
  // skipped only in front of the number: in "-\t5" it parts the sign from the digit and the code
  // is 0. Codes too large for 16 bits stop at 32767 and -32767, not -32768.
  const Case cases[] = {
      {"10", 10},       {"   10", 10},     {"\t10", 10},     {"  \t 62", 62},   {"+5", 5},
      {"-1", -1},       {"999", 999},     {"12abc", 12},    {"abc", 0},        {"", 0},
      {"- 5", -5},      {"-\t5", 0},      {"99999", 32767}, {"-99999", -32767}, {"1.5", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.codeLine));
    auto run = contextOn(dxfText({c.codeLine, "value"}));
    GroupText value;
    EXPECT_EQ(readGroup(run->ctx, value), c.code);
    EXPECT_EQ(value.view(), "value");
  }
}

TEST(GroupReader, ValueLineReplacesTheCodeLine) {
  auto run = contextOn(dxfText({"1000", "", "2", "ENDSEC  ", "8", "my layer"}));
  GroupText value;
  const std::vector<std::pair<int16_t, std::string>> groups = {
      {1000, ""}, {2, "ENDSEC"}, {8, "mylayer"}};
  // Each line counts its text as written plus two bytes of line end, dropped spaces included: 4+2
  // and 0+2 make 8, then 1+2 and 8+2 make 21, and the same again 34.
  const std::vector<int32_t> positions = {8, 21, 34};
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(readGroup(run->ctx, value), groups[i].first);
    EXPECT_EQ(value.view(), groups[i].second);
    EXPECT_EQ(inputPosition(run->ctx), positions[i]);
  }
}

TEST(GroupReader, SeekReturnsToTheGroupAfterASavedPosition) {
  auto run = contextOn(dxfText({"0", "LINE", "8", "A", "10", "1.5", "0", "ENDSEC"}));
  ConversionContext& ctx = run->ctx;
  GroupText value;
  readGroup(ctx, value);
  const int32_t afterFirst = inputPosition(ctx);
  readGroup(ctx, value);
  readGroup(ctx, value);
  // Two more groups have been read by now, so the seek has to go back: to byte 9, behind "0" and
  // "LINE" with their line ends.
  seekInput(ctx, afterFirst);
  EXPECT_EQ(inputPosition(ctx), afterFirst);
  EXPECT_EQ(readGroup(ctx, value), 8);
  EXPECT_EQ(value.view(), "A");
  rewindInput(ctx);
  EXPECT_EQ(inputPosition(ctx), 0);
  EXPECT_EQ(readGroup(ctx, value), 0);
  EXPECT_EQ(value.view(), "LINE");
}

TEST(GroupReader, SkipToGroupNeedsBothCodeAndValue) {
  // Near misses come before the match: the right value under code 2, lower case, and a longer
  // value that only begins with ENDTAB.
  auto run = contextOn(dxfText({"2", "ENDTAB", "0", "endtab", "0", "ENDTAB2", "0", "ENDTAB",
                                "0", "NEXT"}));
  ConversionContext& ctx = run->ctx;
  skipToGroup(ctx, 0, "ENDTAB");
  GroupText value;
  // The matching group itself is consumed, so the next read gives the one behind it.
  EXPECT_EQ(readGroup(ctx, value), 0);
  EXPECT_EQ(value.view(), "NEXT");
}

TEST(GroupReader, SkipToGroupRunsToTheEndOfTheInput) {
  auto run = contextOn(dxfText({"0", "LAYER", "2", "A"}));
  // Without a match the skip ends in a fatal read error; it doesn't return quietly at the end of
  // the input.
  const auto failure = fatalReport([&] { skipToGroup(run->ctx, 0, "ENDTAB"); });
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, ErrorCode::InputReadFailed);
}

TEST(GroupReader, TraceCountsEveryGroupOnOneConsoleLine) {
  auto run = contextOn(dxfText({"0", "A", "0", "B", "0", "C"}));
  ConversionContext& ctx = run->ctx;
  GroupText value;
  readGroup(ctx, value);  // not counted: the trace is off
  ctx.run.traceFlag = true;
  readGroup(ctx, value);
  readGroup(ctx, value);
  EXPECT_EQ(run->console.printed, "         1\r         2\r");
  rewindInput(ctx);
  readGroup(ctx, value);  // read again, counted again; never reset
  EXPECT_EQ(run->console.printed, "         1\r         2\r         3\r");
}

TEST(GroupReader, TraceCounterFillsTenColumnsThenGrows) {
  auto run = contextOn("");
  ConversionContext& ctx = run->ctx;
  ctx.run.traceFlag = true;
  // One below the printed number, as the counter is raised before it is shown.
  ctx.groupCounter = 9999999999 - 1;
  GroupText value;
  // The input is empty, so the read fails; the count is printed all the same, since it comes
  // before the read.
  fatalReport([&] { readGroup(ctx, value); });
  ctx.groupCounter = 99999999999 - 1;
  fatalReport([&] { readGroup(ctx, value); });
  EXPECT_EQ(run->console.printed, "9999999999\r99999999999\r");
}

}  // namespace
}  // namespace tarnovex::test
