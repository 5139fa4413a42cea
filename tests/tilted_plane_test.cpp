// -M: an entity whose extrusion direction is neither (0, 0, 1) nor
// (0, 0, -1) is drawn in its own plane: its object coordinates go to drawing
// coordinates by the arbitrary-axis rule, its thickness along the extrusion.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "entities/arbitrary_axis.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

Groups with(Groups groups, const Groups& more) {
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}

const Groups kAlongX = {"210", "1.0", "220", "0.0", "230", "0.0"};   // (x, y, z) -> (z, x, y)
const Groups kAlongMinusY = {"210", "0.0", "220", "-1.0", "230", "0.0"};  // -> (x, -z, y)

Record at(int16_t x, int16_t h, int16_t y, int kind) { return rec(x, h, y, kind, 0, 13); }

TEST(ArbitraryAxis, AxesOfTheRule) {
  struct Case {
    double n[3];
    double ax[3];
    double ay[3];
  };
  const double s = 0.7071067811865476;
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 1, 1}, {-1, 0, 0}, {0, -s, s}},
      // Within 1/64 of the z axis the drawing's y axis serves.
      {{0.01, 0, 1}, {0.99995, 0, -0.0099995}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const EntityPlane p = entityPlane(c.n[0], c.n[1], c.n[2]);
    EXPECT_TRUE(p.tilted);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p.ax[i], c.ax[i], 1e-4) << i;
      EXPECT_NEAR(p.ay[i], c.ay[i], 1e-4) << i;
    }
  }
  EXPECT_FALSE(entityPlane(0, 0, 1).tilted);
  EXPECT_FALSE(entityPlane(0, 0, -2).tilted);
  EXPECT_FALSE(entityPlane(0, 0, 0).tilted);
}

TEST(TiltedPlane, DrawnInTheirOwnPlane) {
  struct Case {
    const char* what;
    Groups entity;
    std::vector<Record> expected;
  };
  const Case cases[] = {
      {"CIRCLE on a wall: its centre's z along the extrusion",
       modernEntity("CIRCLE", "0", "AcDbCircle",
                    with({"10", "50.0", "20", "60.0", "30", "10.0", "40", "20.0"}, kAlongX)),
       {at(10, 60, 70, 2), at(10, 80, 50, 4), at(10, 60, 30, 4), at(10, 40, 50, 4), at(10, 60, 70, 6)}},
      {"SOLID: its outline as a closed chain",
       modernEntity("SOLID", "0", "AcDbTrace",
                    with({"10", "0.0", "20", "0.0", "30", "30.0", "11", "100.0", "21", "0.0", "31", "30.0",
                          "12", "0.0", "22", "50.0", "32", "30.0", "13", "100.0", "23", "50.0", "33", "30.0"},
                         kAlongMinusY)),
       {at(0, 0, -30, 2), at(0, 50, -30, 4), at(100, 50, -30, 4), at(100, 0, -30, 4), at(0, 0, -30, 6)}},
      {"SOLID with a thickness: both outlines and the edges between",
       modernEntity("SOLID", "0", "AcDbTrace",
                    with({"39", "10.0", "10", "0.0", "20", "0.0", "11", "100.0", "21", "0.0", "12", "0.0",
                          "22", "50.0", "13", "0.0", "23", "50.0"},
                         kAlongMinusY)),
       {at(0, 0, 0, 2), at(100, 0, 0, 4), at(0, 50, 0, 4), at(0, 0, 0, 6),
        at(0, 0, -10, 2), at(100, 0, -10, 4), at(0, 50, -10, 4), at(0, 0, -10, 6),
        at(0, 0, 0, 2), at(0, 0, -10, 6), at(100, 0, 0, 2), at(100, 0, -10, 6),
        at(0, 50, 0, 2), at(0, 50, -10, 6)}},
      {"LINE: drawing coordinates, the thickness along the extrusion",
       modernEntity("LINE", "0", "AcDbLine",
                    with({"39", "10.0", "10", "0.0", "20", "0.0", "30", "0.0", "11", "0.0", "21", "100.0",
                          "31", "0.0"},
                         kAlongX)),
       {at(0, 0, 0, 2), at(0, 0, 100, 4), at(10, 0, 100, 4), at(10, 0, 0, 4), at(0, 0, 0, 6)}},
      {"ELLIPSE: the minor axis is the extrusion crossed with the major",
       modernEntity("ELLIPSE", "0", "AcDbEllipse",
                    with({"10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "0.0", "31", "0.0"},
                         with(kAlongMinusY, {"40", "0.5", "41", "0.0", "42", "6.283185307179586"}))),
       {at(100, 0, 0, 2), at(0, 50, 0, 4), at(-100, 0, 0, 4), at(0, -50, 0, 4), at(100, 0, 0, 6)}},
      {"LWPOLYLINE at its elevation along the extrusion",
       modernEntity("LWPOLYLINE", "0", "AcDbPolyline",
                    with({"90", "3", "70", "0", "38", "20.0", "10", "0.0", "20", "0.0", "10", "100.0", "20",
                          "0.0", "10", "100.0", "20", "50.0"},
                         kAlongMinusY)),
       // Each thin straight segment is a chain of its own, as in the flat plane.
       {at(0, 0, -20, 2), at(100, 0, -20, 6), at(100, 0, -20, 2), at(100, 50, -20, 6)}},
      {"HATCH: its paths at the elevation point's z along the extrusion",
       modernEntity("HATCH", "0", "AcDbHatch",
                    joined({{"10", "0.0", "20", "0.0", "30", "10.0"}, kAlongX,
                            {"2", "SOLID", "70", "1", "71", "0", "91", "1", "92", "7", "72", "0", "73", "1",
                             "93", "3", "10", "0.0", "20", "0.0", "10", "100.0", "20", "0.0", "10", "100.0",
                             "20", "50.0", "97", "0", "75", "1", "76", "1", "98", "0"}})),
       {at(10, 0, 0, 2), at(10, 0, 100, 4), at(10, 50, 100, 4), at(10, 0, 0, 6)}},
      {"POINT with a thickness: at its drawing point, the marker swept along the extrusion",
       modernEntity("POINT", "0", "AcDbPoint",
                    with({"39", "20.0", "10", "50.0", "20", "60.0", "30", "10.0"}, kAlongX)),
       {at(50, 10, 60, 2), at(51, 10, 60, 4), at(51, 10, 61, 4), at(50, 10, 61, 4), at(50, 10, 60, 6),
        at(70, 10, 60, 2), at(71, 10, 60, 4), at(71, 10, 61, 4), at(70, 10, 61, 4), at(70, 10, 60, 6),
        at(50, 10, 60, 2), at(70, 10, 60, 6), at(51, 10, 60, 2), at(71, 10, 60, 6),
        at(51, 10, 61, 2), at(71, 10, 61, 6), at(50, 10, 61, 2), at(70, 10, 61, 6)}},
  };
  RunSetup setup = modernScale();
  setup.settings.circleSegments = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entity, {{"0", 7}}, {}, setup), c.expected);
  }
}

TEST(TiltedPlane, NotDrawnAsIfFlat) {
  // The extrusion (0, 1, 0): object (x, y, z) is drawing (-x, z, y); the arc
  // around (500, 200) stands in the plane y = 0.
  const std::vector<Record> r = modernRecords(modernEntity(
      "ARC", "0", "AcDbCircle",
      {"10", "500.0", "20", "200.0", "40", "100.0", "210", "0.0", "220", "1.0", "230", "0.0", "50",
       "30.0", "51", "120.0"}));
  ASSERT_FALSE(r.empty());
  for (const Record& v : r) {
    EXPECT_EQ(v.y, 0);
    EXPECT_GE(v.x, -587);
    EXPECT_LE(v.x, -450);
    EXPECT_GE(v.height, 250);
    EXPECT_LE(v.height, 300);
  }
}

TEST(TiltedPlane, InsideABlockPlacedWithTheInstance) {
  const Groups block = modernBlock(
      "B", modernEntity("SOLID", "0", "AcDbTrace",
                        with({"10", "0.0", "20", "0.0", "11", "10.0", "21", "0.0", "12", "0.0", "22", "5.0",
                              "13", "0.0", "23", "5.0"},
                             kAlongMinusY)));
  const Groups insert = modernEntity("INSERT", "0", "AcDbBlockReference",
                                     {"2", "B", "10", "100.0", "20", "200.0", "30", "30.0", "41", "2.0",
                                      "42", "2.0", "43", "3.0"});
  EXPECT_EQ(modernRecords(insert, {{"0", 7}}, block),
            (std::vector<Record>{at(100, 30, 200, 2), at(120, 30, 200, 4), at(100, 45, 200, 4),
                                 at(100, 30, 200, 6)}));
}

TEST(TiltedPlane, BlockInsertedOnATiltedPlane) {
  // A block of one line, inserted with the extrusion (1, 0, 0): its object
  // (x, y, z) is drawing (z, x, y). Rotated by 90 degrees in that plane, then
  // as the block inside another, itself inserted at (0, 0, 100).
  const Groups line = modernBlock(
      "L", modernEntity("LINE", "0", "AcDbLine",
                        {"10", "0.0", "20", "0.0", "30", "0.0", "11", "10.0", "21", "0.0", "31", "0.0"}));
  const Groups onWall = modernEntity(
      "INSERT", "0", "AcDbBlockReference",
      with({"2", "L", "10", "50.0", "20", "60.0", "30", "5.0", "41", "2.0", "42", "2.0", "43", "2.0", "50",
            "90.0"},
           kAlongX));
  // The line from (50, 60) along the plane's y (drawing z) by 20, 5 along x.
  const std::vector<Record> expected = {at(5, 60, 50, 2), at(5, 80, 50, 6)};
  EXPECT_EQ(modernRecords(onWall, {{"0", 7}}, line), expected);
  const Groups outer = joined({line, modernBlock("W", onWall)});
  const Groups placed = modernEntity("INSERT", "0", "AcDbBlockReference",
                                     {"2", "W", "10", "0.0", "20", "0.0", "30", "100.0"});
  EXPECT_EQ(modernRecords(placed, {{"0", 7}}, outer),
            (std::vector<Record>{at(5, 160, 50, 2), at(5, 180, 50, 6)}));
}

TEST(TiltedPlane, FarFromTheOrigin) {
  // Extents (50000, 50000)-(50100, 50100): drawn relative to their centre
  // (50050, 50050), 50 ORV units to the drawing unit. A circle of radius 5
  // on the wall x = 50010 around (50010, 50050, 10), and the block of one
  // line inserted on that wall at (50010, 50060, 20) (object coordinates
  // (50060, 20, 50010)).
  const Groups circle = modernEntity(
      "CIRCLE", "0", "AcDbCircle",
      with({"10", "50050.0", "20", "10.0", "30", "50010.0", "40", "5.0"}, kAlongX));
  const Groups insert = modernEntity(
      "INSERT", "0", "AcDbBlockReference",
      with({"2", "L", "10", "50060.0", "20", "20.0", "30", "50010.0"}, kAlongX));
  const Groups block = modernBlock(
      "L", modernEntity("LINE", "0", "AcDbLine",
                        {"10", "0.0", "20", "0.0", "30", "0.0", "11", "2.0", "21", "0.0", "31", "0.0"}));
  Groups lines = modernDrawing(joined({circle, insert}), {{"0", 7}}, block, 0.0);
  const Groups extents = {"9", "$EXTMIN", "10", "50000.0", "20", "50000.0", "30", "0.0",
                          "9", "$EXTMAX", "10", "50100.0", "20", "50100.0", "30", "0.0"};
  lines.insert(lines.begin() + 14, extents.begin(), extents.end());
  RunSetup setup;
  setup.modern = true;
  const ConvertedText run = convertText(lfText(lines), setup);
  ASSERT_TRUE(run.outcome.completed);
  const std::vector<Record> r = records(run.orv, orvHeaderSize(run.orv));
  ASSERT_EQ(r.size(), 27u);
  for (size_t i = 0; i < 25; ++i) {
    EXPECT_EQ(r[i].x, -2000);
    EXPECT_LE(std::abs(r[i].y), 250);
    EXPECT_LE(std::abs(r[i].height - 500), 250);
  }
  EXPECT_EQ(r[25], at(-2000, 1000, 500, 2));
  EXPECT_EQ(r[26], at(-2000, 1000, 600, 6));
}

TEST(TiltedPlane, PointWithoutAThicknessAsIfFlat) {
  // Its figure lies in the drawing's plane either way: only a thickness
  // shows the extrusion.
  const Groups point = {"10", "50.0", "20", "60.0", "30", "10.0"};
  EXPECT_EQ(modernRecords(modernEntity("POINT", "0", "AcDbPoint", with(point, kAlongX))),
            modernRecords(modernEntity("POINT", "0", "AcDbPoint", point)));
}

TEST(TiltedPlane, CurvePointsComparedAsDrawnInATiltedInstance) {
  // The block is inserted with the extrusion (0, 1, 1): its (x, y) is drawn
  // at (-x, -y / sqrt 2, y / sqrt 2). The points (10, 0.4) and (10, 0.6)
  // round apart in the block but to one ORV point as drawn: the second is
  // passed over, and the chain goes on unbroken.
  const Groups slope = {"210", "0.0", "220", "1.0", "230", "1.0"};
  const Groups spline = modernEntity(
      "SPLINE", "0", "AcDbSpline",
      {"70", "8", "71", "1", "10", "0.0", "20", "0.0", "30", "0.0", "10", "10.0", "20", "0.4", "30", "0.0",
       "10", "10.0", "20", "0.6", "30", "0.0", "10", "20.0", "20", "0.6", "30", "0.0"});
  const Groups hatch = modernEntity(
      "HATCH", "0", "AcDbHatch",
      {"10", "0.0", "20", "0.0", "30", "0.0", "2", "SOLID", "70", "1", "71", "0", "91", "1", "92", "7",
       "72", "0", "73", "1", "93", "4", "10", "0.0", "20", "0.0", "10", "10.0", "20", "0.4", "10", "10.0",
       "20", "0.6", "10", "20.0", "20", "0.6", "97", "0", "75", "1", "76", "1", "98", "0"});
  struct Case {
    const char* what;
    Groups entity;
    std::vector<Record> expected;
  };
  const Case cases[] = {
      {"SPLINE", spline, {at(0, 0, 0, 2), at(-10, 0, 0, 4), at(-20, 0, 0, 6)}},
      {"HATCH", hatch, {at(0, 0, 0, 2), at(-10, 0, 0, 4), at(-20, 0, 0, 4), at(0, 0, 0, 6)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Groups insert = modernEntity("INSERT", "0", "AcDbBlockReference",
                                       with({"2", "B", "10", "0.0", "20", "0.0", "30", "0.0"}, slope));
    EXPECT_EQ(modernRecords(insert, {{"0", 7}}, modernBlock("B", c.entity)), c.expected);
  }
}

TEST(TiltedPlane, WithoutTheSwitchFlat) {
  const std::vector<std::string> circle = {"0", "CIRCLE", "8", "0", "10", "50", "20", "60", "30", "10",
                                           "40", "20", "210", "1", "220", "0", "230", "0"};
  const std::vector<std::string> flat = {"0", "CIRCLE", "8", "0", "10", "50", "20", "60", "40", "20"};
  EXPECT_EQ(entityRecords(circle), entityRecords(flat));
}

}  // namespace
}  // namespace tarnovex::test
