// POINT markers by $PDMODE and $PDSIZE.

#include <gtest/gtest.h>

#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// A drawing whose HEADER sets $PDMODE and $PDSIZE, with one POINT at (100, 100)
// and the further groups given.
std::vector<Record> pointRecords(const char* mode, const char* size, int segments = 4,
                                 const std::vector<std::string>& extra = {}) {
  std::vector<std::string> point = {"0", "POINT", "8", "0", "10", "100", "20", "100"};
  point.insert(point.end(), extra.begin(), extra.end());
  std::vector<std::string> lines = drawingLines(point, layerTable({{"0", 7}}));
  // Insert the point variables before the HEADER's ENDSEC.
  std::vector<std::string> vars = {"9", "$PDMODE", "70", mode, "9", "$PDSIZE", "40", size};
  lines.insert(lines.begin() + 16, vars.begin(), vars.end());
  RunSetup setup = unitScale();
  setup.settings.circleSegments = static_cast<int16_t>(segments);
  const ConvertedText run = convertText(dxfText(lines), setup);
  EXPECT_TRUE(run.outcome.completed);
  return records(run.orv, orvHeaderSize(run.orv));
}

TEST(ConvertPoint, Figures) {
  struct Case {
    const char* mode;
    const char* size;
    std::vector<Record> expected;
  };
  const Case cases[] = {
      // A dot: the 1 by 1 square at the point.
      {"0", "0", {rec(100, 0, 100, 3, 0, 13), rec(101, 0, 100, 5, 0, 13), rec(101, 0, 101, 5, 0, 13),
                  rec(100, 0, 101, 5, 0, 13), rec(0, 0, 0, 5, 0, 13), rec(0, 16384, 0, 7, 0, 13)}},
      {"1", "8", {}},
      {"5", "8", {}},
      // Plus with arms of size / 2.
      {"2", "8", {rec(100, 0, 96, 2, 0, 13), rec(100, 0, 104, 6, 0, 13), rec(96, 0, 100, 2, 0, 13),
                  rec(104, 0, 100, 6, 0, 13)}},
      {"3", "8", {rec(96, 0, 96, 2, 0, 13), rec(104, 0, 104, 6, 0, 13), rec(96, 0, 104, 2, 0, 13),
                  rec(104, 0, 96, 6, 0, 13)}},
      {"4", "8", {rec(100, 0, 100, 2, 0, 13), rec(100, 0, 102, 6, 0, 13)}},
      // A negative size counts as 10.
      {"4", "-3", {rec(100, 0, 100, 2, 0, 13), rec(100, 0, 103, 6, 0, 13)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("mode ") + c.mode + " size " + c.size);
    EXPECT_EQ(pointRecords(c.mode, c.size), c.expected);
  }
}

TEST(ConvertPoint, CircleSquareAndCrossTogether) {
  // 99 = 64 + 32 + 3 with size 4: circle of radius 1, square +/-1, cross +/-2.
  const auto r = pointRecords("99", "4", 4);
  ASSERT_EQ(r.size(), 5u + 6u + 4u);
  EXPECT_EQ(r[0], rec(101, 0, 100, 2, 0, 13));
  EXPECT_EQ(r[5], rec(99, 0, 99, 3, 0, 13));
  EXPECT_EQ(r[7], rec(101, 0, 101, 5, 0, 13));
  EXPECT_EQ(r[11], rec(98, 0, 98, 2, 0, 13));
}

TEST(ConvertPoint, CircleAndPlus) {
  const auto r = pointRecords("34", "8", 4);
  ASSERT_EQ(r.size(), 5u + 4u);
  EXPECT_EQ(r[0], rec(102, 0, 100, 2, 0, 13));  // radius 8 / 4
  EXPECT_EQ(r[5], rec(100, 0, 96, 2, 0, 13));
}

TEST(ConvertPoint, CircleKeepsTheLineTypeAndMarkersAreContinuous) {
  // Mode 34 on a DASHED point with colour 1: the circle's records carry line
  // type 3, the plus's records line type 0.
  const auto r = pointRecords("34", "8", 4, {"6", "DASHED", "62", "1"});
  ASSERT_EQ(r.size(), 5u + 4u);
  for (size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ((r[i].attribute >> 4) & 15, i < 5 ? 3 : 0) << i;
    EXPECT_EQ(r[i].attribute & 15, 7) << i;
  }
}

}  // namespace
}  // namespace tarnovex::test
