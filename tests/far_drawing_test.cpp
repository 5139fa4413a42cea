// -M: a drawing far from the origin (its extents' largest magnitude more than
// 4 times their larger half-side) is drawn relative to the centre of its
// extents, and its scale is chosen from the extents so moved: it converts to
// the very bytes of the same drawing moved to the origin. A drawing nearer
// the origin converts as it always did.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "orv/drawing_origin.h"
#include "orv/drawing_scale.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

std::string num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

const Groups kDown = {"210", "0.0", "220", "0.0", "230", "-1.0"};

// Blocks in their own coordinates, which no origin moves: B holds a line and
// a nested reference to C, C a circle.
Groups blocks() {
  return joined({modernBlock("B", joined({modernEntity("LINE", "0", "AcDbLine",
                                                       {"10", "0.0", "20", "0.0", "11", "20.0",
                                                        "21", "10.0"}),
                                          modernEntity("INSERT", "0", "AcDbBlockReference",
                                                       {"2", "C", "10", "5.0", "20", "5.0"})})),
                 modernBlock("C", modernEntity("CIRCLE", "0", "AcDbCircle",
                                               {"10", "0.0", "20", "0.0", "40", "3.0"}))});
}

// One of every kind of entity around (dx, dy): lines, a circle, mirrored
// entities (whose x in their plane is the drawing's -x), a wide closed
// LWPOLYLINE with a bulge, a POLYLINE with vertices, an array of a block
// with a nested block, a mirrored block reference, an ELLIPSE (its major axis
// is relative to its centre), a POINT, a TRACE, hatches, a spline and a mesh.
Groups entitiesAt(double dx, double dy) {
  auto x = [dx](double v) { return num(v + dx); };
  auto y = [dy](double v) { return num(v + dy); };
  auto mirroredX = [dx](double v) { return num(-(v + dx)); };
  return joined({
      modernEntity("LINE", "0", "AcDbLine",
                   {"10", x(-1000), "20", y(-500), "30", "0.0", "11", x(1000), "21", y(500), "31",
                    "0.0"}),
      modernEntity("CIRCLE", "0", "AcDbCircle", {"10", x(0), "20", y(0), "30", "0.0", "40", "100.0"}),
      modernEntity("ARC", "0", "AcDbCircle",
                   joined({{"10", mirroredX(200), "20", y(100), "30", "0.0", "40", "50.0", "100",
                            "AcDbArc", "50", "0.0", "51", "90.0"},
                           kDown})),
      modernEntity("SOLID", "0", "AcDbTrace",
                   joined({{"10", mirroredX(-600), "20", y(-300), "11", mirroredX(-500), "21",
                            y(-300), "12", mirroredX(-600), "22", y(-200), "13", mirroredX(-500),
                            "23", y(-200)},
                           kDown})),
      modernEntity("LWPOLYLINE", "0", "AcDbPolyline",
                   joined({{"90", "3", "70", "1", "43", "4.0", "10", mirroredX(400), "20", y(-400),
                            "10", mirroredX(600), "20", y(-400), "42", "0.5", "10", mirroredX(600),
                            "20", y(-250)},
                           kDown})),
      modernEntity("POLYLINE", "0", "AcDb2dPolyline",
                   {"66", "1", "10", "0.0", "20", "0.0", "30", "0.0", "70", "1"}),
      modernEntity("VERTEX", "0", "AcDb2dVertex", {"10", x(-800), "20", y(200), "30", "0.0"}),
      modernEntity("VERTEX", "0", "AcDb2dVertex",
                   {"10", x(-700), "20", y(200), "30", "0.0", "42", "-0.3"}),
      modernEntity("VERTEX", "0", "AcDb2dVertex", {"10", x(-700), "20", y(350), "30", "0.0"}),
      {"0", "SEQEND", "5", "3F0", "330", "1F", "100", "AcDbEntity", "8", "0"},
      modernEntity("INSERT", "0", "AcDbBlockReference",
                   {"2", "B", "10", x(300), "20", y(-200), "30", "0.0", "50", "30.0", "70", "3",
                    "71", "2", "44", "40.0", "45", "30.0"}),
      modernEntity("INSERT", "0", "AcDbBlockReference",
                   joined({{"2", "B", "10", mirroredX(-300), "20", y(250), "30", "0.0"}, kDown})),
      modernEntity("ELLIPSE", "0", "AcDbEllipse",
                   {"10", x(-400), "20", y(300), "30", "0.0", "11", "100.0", "21", "50.0", "31",
                    "0.0", "40", "0.5", "41", "0.0", "42", "6.283185307179586"}),
      modernEntity("POINT", "0", "AcDbPoint", {"10", x(10), "20", y(20), "30", "0.0"}),
      modernEntity("TRACE", "0", "AcDbTrace",
                   {"10", x(700), "20", y(0), "11", x(800), "21", y(0), "12", x(700), "22",
                    y(40), "13", x(800), "23", y(40)}),
      // A hatch of a polyline path with a bulge and an edge path of a line,
      // an arc, an elliptic arc (its axis relative to its centre) and a
      // spline; then one in a mirrored plane.
      modernEntity("HATCH", "0", "AcDbHatch",
                   {"10", "0.0", "20", "0.0", "30", "0.0", "210", "0.0", "220", "0.0", "230", "1.0",
                    "2", "ANSI31", "70", "0", "71", "0", "91", "2",
                    "92", "7", "72", "1", "73", "1", "93", "3",
                    "10", x(100), "20", y(300), "42", "0.4", "10", x(200), "20", y(300), "42", "0.0",
                    "10", x(150), "20", y(400), "42", "0.0", "97", "0",
                    "92", "1", "93", "4",
                    "72", "1", "10", x(300), "20", y(300), "11", x(400), "21", y(300),
                    "72", "2", "10", x(400), "20", y(350), "40", "50.0", "50", "270.0", "51",
                    "90.0", "73", "1",
                    "72", "3", "10", x(350), "20", y(400), "11", "50.0", "21", "0.0", "40", "0.5",
                    "50", "0.0", "51", "180.0", "73", "1",
                    "72", "4", "94", "2", "73", "0", "74", "0", "95", "6", "96", "3", "40", "0.0",
                    "40", "0.0", "40", "0.0", "40", "1.0", "40", "1.0", "40", "1.0", "10", x(300),
                    "20", y(400), "10", x(280), "20", y(350), "10", x(300), "20", y(300), "97", "0",
                    "75", "1", "76", "1", "52", "0.0", "41", "1.0", "77", "0", "78", "0", "98", "1",
                    "10", x(150), "20", y(350)}),
      modernEntity("HATCH", "0", "AcDbHatch",
                   joined({{"10", "0.0", "20", "0.0", "30", "0.0"}, kDown,
                           {"2", "SOLID", "70", "1", "71", "0", "91", "1", "92", "7", "72", "0",
                            "73", "1", "93", "3", "10", mirroredX(-100), "20", y(-100), "10",
                            mirroredX(-50), "20", y(-100), "10", mirroredX(-75), "20", y(-60), "97",
                            "0", "75", "1", "76", "1", "98", "0"}})),
      modernEntity("SPLINE", "0", "AcDbSpline",
                   {"210", "0.0", "220", "0.0", "230", "1.0", "70", "8", "71", "2", "72", "6", "73",
                    "3", "74", "0", "40", "0.0", "40", "0.0", "40", "0.0", "40", "1.0", "40", "1.0",
                    "40", "1.0", "10", x(-200), "20", y(-450), "30", "0.0", "10", x(-150), "20",
                    y(-350), "30", "0.0", "10", x(-100), "20", y(-450), "30", "0.0"}),
      modernEntity("MESH", "0", "AcDbSubDMesh",
                   {"71", "2", "72", "0", "91", "0", "92", "3", "10", x(-900), "20", y(-450), "30",
                    "0.0", "10", x(-850), "20", y(-450), "30", "5.0", "10", x(-875), "20", y(-400),
                    "30", "0.0", "93", "4", "90", "3", "90", "0", "90", "1", "90", "2", "94", "0",
                    "95", "0", "90", "0"}),
  });
}

// The header groups of a drawing whose extents and view centre lie around
// (dx, dy), with these half-sides; no extents at all with `extents` false.
Groups headerAt(double dx, double dy, double halfX, double halfY, bool extents = true) {
  Groups g;
  if (extents) {
    g = {"9",  "$EXTMIN", "10", num(dx - halfX), "20", num(dy - halfY), "30", "0.0",
         "9",  "$EXTMAX", "10", num(dx + halfX), "20", num(dy + halfY), "30", "0.0"};
  } else {
    g = {"9", "$EXTMIN", "10", "0.0", "20", "0.0", "30", "0.0", "9", "$EXTMAX", "10", "0.0", "20",
         "0.0", "30", "0.0"};
  }
  const Groups view = {"9",  "$VIEWCTR", "10", num(dx), "20", num(dy), "9", "$VIEWSIZE", "40",
                       "800.0", "9", "$VIEWDIR", "10", "1.0", "20", "1.0", "30", "1.0"};
  g.insert(g.end(), view.begin(), view.end());
  return g;
}

Groups drawing(const Groups& entities, const Groups& header) {
  Groups lines = modernDrawing(entities, {{"0", 7}}, blocks(), 0.0);
  lines.insert(lines.begin() + 14, header.begin(), header.end());  // after $HANDSEED
  return lines;
}

ConvertedText convertModern(const Groups& lines, RunSetup setup = {}) {
  setup.modern = true;
  ConvertedText run = convertText(lfText(lines), setup);
  EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
  return run;
}

TEST(FarDrawing, TheRuleOfFourHalfSides) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct Case {
    const char* what;
    ExtentBox box;
    double originX, originY;  // where the drawing is moved from
    float extent;             // what the scale is chosen from
  } cases[] = {
      {"near the origin", {0.0f, 0.0f, 1000.0f, 500.0f}, 0.0, 0.0, 1000.0f},
      {"exactly 4 half-sides out", {1000.0f, 0.0f, 2000.0f, 1000.0f}, 0.0, 0.0, 2000.0f},
      {"exactly 4 on the negative side", {-2000.0f, -1000.0f, -1000.0f, 0.0f}, 0.0, 0.0, 2000.0f},
      // The larger half-side decides: a narrower y changes nothing.
      {"4 half-sides of x, y narrower", {1000.0f, 0.001f, 2000.0f, 1000.0f}, 0.0, 0.0, 2000.0f},
      {"just over 4 half-sides", {1000.0625f, 0.0625f, 2000.0f, 1000.0f}, 1500.03125, 500.03125,
       499.96875f},
      // Values not exact in decimal: the centre of the floats, in double.
      {"just over, in the last bit", {1000.001f, 0.001f, 2000.0f, 1000.0f},
       (static_cast<double>(1000.001f) + 2000.0) / 2.0, (static_cast<double>(0.001f) + 1000.0) / 2.0,
       static_cast<float>(1000.0 - (static_cast<double>(0.001f) + 1000.0) / 2.0)},
      {"a part drawn at (50000, 80000)", {49000.0f, 79500.0f, 51000.0f, 80500.0f}, 50000.0, 80000.0,
       1000.0f},
      {"survey coordinates", {500000.0f, 4000000.0f, 500100.0f, 4000080.0f}, 500050.0, 4000040.0,
       50.0f},
      {"one far point", {300.0f, 200.0f, 300.0f, 200.0f}, 300.0, 200.0, 0.0f},
      {"nothing measured", {inf, inf, -inf, -inf}, 0.0, 0.0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawingScale scale;
    EXPECT_EQ(placeDrawing(scale, c.box), c.extent);
    EXPECT_EQ(scale.originX, c.originX);
    EXPECT_EQ(scale.originY, c.originY);
  }
}

// The same drawing, moved: every entity kind, the view centre and the eye
// point, blocks and arrays, mirrored planes.
TEST(FarDrawing, ConvertsAsTheSameDrawingAtTheOrigin) {
  const ConvertedText home = convertModern(drawing(entitiesAt(0, 0), headerAt(0, 0, 1000, 500)));
  ASSERT_GT(home.orv.size(), orvHeaderSize(home.orv) + 100 * 8);
  // No edge lies outside the ORV range: the comparison holds every entity.
  for (const auto& [dx, dy] : {std::pair{50000.0, 80000.0}, {-3000000.0, 5000000.0}, {12000.0, 0.0}}) {
    SCOPED_TRACE(num(dx) + ", " + num(dy));
    EXPECT_EQ(convertModern(drawing(entitiesAt(dx, dy), headerAt(dx, dy, 1000, 500))).orv, home.orv);
  }
  // Nearer the origin than 4 half-sides the drawing stays where it is.
  const ConvertedText near = convertModern(drawing(entitiesAt(3000, 0), headerAt(3000, 0, 1000, 500)));
  EXPECT_NE(near.orv, home.orv);
  EXPECT_NE(near.orv.find("\r\n\r\n6,2,0\r\n"), std::string::npos);  // 4000 units: code 6
}

// Measured extents place the drawing the same way; -A and -Z scale the moved
// drawing.
TEST(FarDrawing, MeasuredExtentsAndGivenScalesTakeTheMovedDrawing) {
  const Groups far = entitiesAt(50000, 80000);
  const Groups home = entitiesAt(0, 0);
  RunSetup setups[4];
  setups[1].settings.areaCode = 7;
  setups[2].settings.areaCode = 3;
  setups[3].settings.zoom = 2.0;
  for (const RunSetup& setup : setups) {
    SCOPED_TRACE(std::to_string(setup.settings.areaCode) + " " + std::to_string(setup.settings.zoom));
    // Zero extents: both are measured, to the reach of the long line.
    const std::string measured =
        convertModern(drawing(far, headerAt(50000, 80000, 0, 0, false)), setup).orv;
    EXPECT_GT(measured.size(), orvHeaderSize(measured) + 100 * 8);
    EXPECT_EQ(measured, convertModern(drawing(home, headerAt(0, 0, 0, 0, false)), setup).orv);
    const std::string given =
        convertModern(drawing(far, headerAt(50000, 80000, 1000, 500)), setup).orv;
    EXPECT_EQ(given, convertModern(drawing(home, headerAt(0, 0, 1000, 500)), setup).orv);
  }
}

// Far header extents too small for the drawing: the first conversion, moved
// by their centre, leaves the range; the second, on the measured extents,
// is moved by the centre of those.
TEST(FarDrawing, ConvertedAgainOnMeasuredExtentsAroundTheirCentre) {
  const std::string home = convertModern(drawing(entitiesAt(0, 0), headerAt(0, 0, 0, 0, false))).orv;
  for (const auto& [cx, cy] : {std::pair{50000.0, 80000.0}, {50900.0, 80400.0}}) {
    SCOPED_TRACE(num(cx) + ", " + num(cy));
    // The view centre stays at the drawing's centre.
    Groups header = headerAt(50000, 80000, 10, 10);
    const Groups extents = headerAt(cx, cy, 10, 10);
    std::copy(extents.begin(), extents.begin() + 16, header.begin());
    EXPECT_EQ(convertModern(drawing(entitiesAt(50000, 80000), header)).orv, home);
  }
}

// The boundary on whole drawings: R12 drawings convert with -M as without it
// while they lie within 4 half-sides of the origin, and as the drawing moved
// to the centre of its extents once they lie further out.
TEST(FarDrawing, BoundaryOnWholeDrawings) {
  auto r12 = [](double x0, double y0, double x1, double y1) {
    std::vector<std::string> lines = {"0", "SECTION", "2", "HEADER", "9", "$EXTMIN", "10", num(x0),
                                      "20", num(y0), "9", "$EXTMAX", "10", num(x1), "20", num(y1),
                                      "0", "ENDSEC", "0", "SECTION", "2", "TABLES"};
    const std::vector<std::string> layers = layerTable({{"0", 7}});
    lines.insert(lines.end(), layers.begin(), layers.end());
    lines.insert(lines.end(), {"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0",
                               "10", num(x0), "20", num(y0), "11", num(x1), "21", num(y1), "0",
                               "CIRCLE", "8", "0", "10", num(x1 - 10.0), "20", num(y1 - 10.0), "40",
                               "7.5", "0", "ENDSEC", "0", "EOF"});
    return dxfText(lines);
  };
  RunSetup modern;
  modern.modern = true;
  const struct Case {
    const char* what;
    double x0, y0, x1, y1;
    bool moved;
  } cases[] = {
      {"exactly 4 half-sides", 1000.0, 0.0, 2000.0, 1000.0, false},
      {"exactly 4, negative", -2000.0, -1000.0, -1000.0, 0.0, false},
      {"just over 4", 1000.0625, 0.0625, 2000.0, 1000.0, true},
      {"just over 4, negative", -2000.0, -1000.0, -1000.0625, -0.0625, true},
      {"far", 20000.0, 30000.0, 20100.0, 30050.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ConvertedText withM = convertText(r12(c.x0, c.y0, c.x1, c.y1), modern);
    ASSERT_TRUE(withM.outcome.completed);
    const ConvertedText without = convertText(r12(c.x0, c.y0, c.x1, c.y1));
    // The circle is drawn with its 24 edges, far out too.
    EXPECT_GT(withM.orv.size(), orvHeaderSize(withM.orv) + 8 * 24);
    if (!c.moved) {
      EXPECT_EQ(withM.orv, without.orv);
      continue;
    }
    EXPECT_NE(withM.orv, without.orv);
    // Every value here is exact in binary: the moved drawing is the same one.
    const double cx = (c.x0 + c.x1) / 2.0;
    const double cy = (c.y0 + c.y1) / 2.0;
    EXPECT_EQ(withM.orv, convertText(r12(c.x0 - cx, c.y0 - cy, c.x1 - cx, c.y1 - cy), modern).orv);
  }
}

}  // namespace
}  // namespace tarnovex::test
