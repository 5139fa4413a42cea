// ELLIPSE (-M): a chain of equal parameter steps through the edge writer,
// whole or in part, its minor axis a quarter turn round the extrusion.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// Layer "0" has colour 7: colour code 13.
Record start(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 2, 0, 13); }
// Marks 2, 4 and 6 start, continue and end a chain. The middle coordinate is the height, 0 for
// these flat ellipses.
Record next(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 4, 0, 13); }
Record end(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 6, 0, 13); }

// An ELLIPSE centred on (100, 100) as current writers put it.
Groups ellipse(const std::string& majorX, const std::string& majorY, const std::string& ratio,
               const std::string& from, const std::string& to, const std::string& extrusionZ = "1.0") {
  // The list alternates group codes and values. 11 and 21 give the major axis as a vector from the
  // centre, so "50.0", "0.0" ends it at (150, 100); ratio 0.5 then makes the minor half axis 25.
  // 41 and 42 are parameters in radians.
  return modernEntity("ELLIPSE", "0", "AcDbEllipse",
                      {"10", "100.0", "20", "100.0", "30", "0.0", "11", majorX, "21", majorY, "31",
                       "0.0", "210", "0.0", "220", "0.0", "230", extrusionZ, "40", ratio, "41", from,
                       "42", to});
}

// With four segments a whole ellipse has its points on the axis ends, where the expected values
// can be read off without a sine.
RunSetup fourSegments() {
  RunSetup setup = modernScale();
  setup.settings.circleSegments = 4;
  return setup;
}

TEST(Ellipse, ChainOfEqualParameterSteps) {
  const std::string twoPi = "6.283185307179586";
  const std::string pi = "3.141592653589793";
  const std::string halfPi = "1.570796326794897";
  struct Case {
    const char* what;
    Groups entity;
    std::vector<Record> records;
  };
  // The segment count divides the drawn part, not the full turn: the quarter also gets four steps,
  // of 22.5 degrees. Its second point, at 112.5 degrees, is x = 100 - 19.1 = 81 and y = 100 + 23.1
  // = 123. From 270 to 90 degrees the end is taken a turn further, giving 180 degrees in steps of
  // 45. With the extrusion downwards the centre and major axis stay as given and just the minor
  // axis flips, so y falls from 100 to 75.
  const Case cases[] = {
      {"whole", ellipse("50.0", "0.0", "0.5", "0.0", twoPi),
       {start(150, 100), next(100, 125), next(50, 100), next(100, 75), end(150, 100)}},
      {"major axis along y", ellipse("0.0", "50.0", "0.5", "0.0", twoPi),
       {start(100, 150), next(75, 100), next(100, 50), next(125, 100), end(100, 150)}},
      {"start and end alike: whole", ellipse("50.0", "0.0", "0.5", "0.0", "0.0"),
       {start(150, 100), next(100, 125), next(50, 100), next(100, 75), end(150, 100)}},
      {"a quarter", ellipse("50.0", "0.0", "0.5", halfPi, pi),
       {start(100, 125), next(81, 123), next(65, 118), next(54, 110), end(50, 100)}},
      {"end before start: through 0", ellipse("50.0", "0.0", "0.5", "4.71238898038469", halfPi),
       {start(100, 75), next(135, 82), next(150, 100), next(135, 118), end(100, 125)}},
      // Seen from below the parameter runs clockwise.
      {"extrusion downwards", ellipse("50.0", "0.0", "0.5", "0.0", halfPi, "-1.0"),
       {start(150, 100), next(146, 90), next(135, 82), next(119, 77), end(100, 75)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entity, {{"0", 7}}, {}, fourSegments()), c.records);
  }
}

TEST(Ellipse, TakesTheCircleSegmentsAndTheBlockTransform) {
  RunSetup setup = modernScale();
  setup.settings.circleSegments = 36;
  const std::vector<Record> r =
      modernRecords(ellipse("50.0", "0.0", "0.25", "0.0", "6.283185307179586"), {{"0", 7}}, {}, setup);
  // 36 steps need 37 points, since the first point is written again as the last.
  EXPECT_EQ(r.size(), 37u);

  // In a block inserted at (1000, 0), scaled by 2: the chain moves and grows.
  const Groups block = modernBlock("E", ellipse("50.0", "0.0", "0.5", "0.0", "6.283185307179586"));
  const Groups insert = modernEntity("INSERT", "0", "AcDbBlockReference",
                                     {"2", "E", "10", "1000.0", "20", "0.0", "30", "0.0", "41", "2.0",
                                      "42", "2.0", "43", "1.0"});
  // Scaling comes before the shift: the start (150, 100) becomes 2 * 150 + 1000 = 1300 and 2 * 100
  // = 200.
  EXPECT_EQ(modernRecords(insert, {{"0", 7}}, block, fourSegments()),
            (std::vector<Record>{start(1300, 200), next(1200, 250), next(1100, 200), next(1200, 150),
                                 end(1300, 200)}));
}

TEST(Ellipse, ParametersAreNotInherited) {
  // An ELLIPSE without 40, 41 and 42 is a circle, whatever came before it.
  const Groups arc = modernEntity("ARC", "0", "AcDbCircle",
                                  {"10", "0.0", "20", "0.0", "30", "0.0", "40", "3.0", "100",
                                   "AcDbArc", "50", "0.0", "51", "90.0"});
  // These 40, 41 and 42 have other meanings in a polyline but share their codes with the ellipse's
  // ratio and parameters. Were 0.2 carried over as the ratio, the minor half axis would be 10
  // instead of 50.
  const Groups lwpolyline = modernEntity("LWPOLYLINE", "0", "AcDbPolyline",
                                         {"90", "1", "70", "0", "10", "0.0", "20", "0.0", "40", "0.2",
                                          "41", "1.0", "42", "0.5"});
  const Groups bare = modernEntity("ELLIPSE", "0", "AcDbEllipse",
                                   {"10", "100.0", "20", "100.0", "11", "50.0", "21", "0.0"});
  const std::vector<Record> all = modernRecords(joined({arc, lwpolyline, bare}), {{"0", 7}}, {},
                                                fourSegments());
  // Without this check, end() - 5 would reach before the start of a shorter vector.
  ASSERT_GE(all.size(), 5u);
  // The earlier entities may write records of their own, so just the last five are compared. The
  // second point (100, 150) shows ratio 1, and the return to (150, 100) shows a full turn.
  EXPECT_EQ(std::vector<Record>(all.end() - 5, all.end()),
            (std::vector<Record>{start(150, 100), next(100, 150), next(50, 100), next(100, 50),
                                 end(150, 100)}));
}

TEST(Ellipse, WithoutTheSwitchIsSkipped) {
  const Groups entity = ellipse("50.0", "0.0", "0.5", "0.0", "6.283185307179586");
  Groups plain;
  // Handles and markers are ordinary groups without -M too; only 67, 210 to
  // 230 and 999 differ.
  for (size_t i = 0; i < entity.size(); i += 2) {
    // Stepping by two means that only codes are compared here, so a value that happens to read
    // "210" would not be dropped.
    if (entity[i] == "210" || entity[i] == "220" || entity[i] == "230") continue;
    plain.insert(plain.end(), {entity[i], entity[i + 1]});
  }
  // entityRecords takes the place of modernRecords, and the ellipse that draws a chain in the
  // tests above leaves no record.
  EXPECT_TRUE(entityRecords(plain).empty());
}

}  // namespace
}  // namespace tarnovex::test
