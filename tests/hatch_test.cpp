// HATCH (-M): every boundary path a closed chain with the hatch's colour, line
// type and elevation, mirrored with its plane; pattern lines and fill not
// drawn; the counts in the file never trusted.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/carried_state.h"
#include "dxf/group_reader.h"
#include "entities/entity_reader.h"
#include "entities/hatch_converter.h"
#include "tests/modern_fixture.h"
#include "tests/text_context.h"

namespace tarnovex::test {
namespace {

// Layer "0" has colour 7: colour code 13.
Record start(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 2, 0, 13); }
// Status 4 carries the chain on from the record before it. The second argument of rec is the
// height, so the drawing's y goes in third place.
Record next(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 4, 0, 13); }
// Status 6 closes the chain. A closed outline therefore has one record more than it has corners,
// the last one back at the start point.
Record end(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 6, 0, 13); }

// A HATCH as current writers put it: elevation point, extrusion, pattern
// name, solid fill, associativity, the path count, the paths, then the
// style, pattern type, pattern lines and a seed point, none of them drawn.
Groups hatch(const Groups& paths, const std::string& count = "1", const std::string& z = "0.0",
             const std::string& extrusionZ = "1.0", const std::string& layer = "0") {
  // The path count comes in as text, so a test can claim a number that differs from the paths that
  // really follow.
  Groups g = {"10", "0.0", "20", "0.0", "30", z, "210", "0.0", "220", "0.0", "230", extrusionZ,
              "2", "ANSI31", "70", "0", "71", "0", "91", count};
  g.insert(g.end(), paths.begin(), paths.end());
  // The seed point (500, 500) uses the codes 10 and 20, as a polyline vertex does. A reader that
  // ran on past the last path would draw it, and the exact comparison of records would fail.
  g.insert(g.end(), {"75", "1", "76", "1", "52", "0.0", "41", "1.0", "77", "0", "78", "1",
                     "53", "45.0", "43", "0.0", "44", "0.0", "45", "-2.2", "46", "2.2", "79", "0",
                     "98", "1", "10", "500.0", "20", "500.0"});
  return modernEntity("HATCH", layer, "AcDbHatch", g);
}

// A polyline path through (x, y, bulge) vertices, with its source object.
Groups polylinePath(std::initializer_list<std::vector<std::string>> vertices,
                    const std::string& count = "") {
  // Bit 2 in the 7 of group 92 marks a polyline path; 72 says that the vertices carry bulges and
  // 73 that the path is closed. An empty count stands for the true number of vertices; any other
  // text is written as it is, right or wrong.
  Groups g = {"92", "7", "72", "1", "73", "1", "93",
              count.empty() ? std::to_string(vertices.size()) : count};
  for (const std::vector<std::string>& v : vertices) {
    // A vertex given without a third value still gets a group 42 with bulge 0, a straight edge,
    // because group 72 has announced bulges.
    g.insert(g.end(), {"10", v[0], "20", v[1], "42", v.size() > 2 ? v[2] : "0.0"});
  }
  g.insert(g.end(), {"97", "1", "330", "2F"});
  return g;
}

// An edge path of these edges (each begins with its group 72).
Groups edgePath(std::initializer_list<Groups> edges, const std::string& count = "") {
  // Group 92 is 1 here, without the polyline bit, so 93 counts edges and each edge opens with a
  // group 72 giving its type. As in polylinePath, a count that is not empty replaces the true one.
  Groups g = {"92", "1", "93", count.empty() ? std::to_string(edges.size()) : count};
  for (const Groups& e : edges) g.insert(g.end(), e.begin(), e.end());
  g.insert(g.end(), {"97", "1", "330", "2F"});
  return g;
}

// Edge type 1 gives both its ends. Edges that meet share a point in the file but not in the chain:
// three lines round a triangle give four records.
Groups line(const char* x0, const char* y0, const char* x1, const char* y1) {
  return {"72", "1", "10", x0, "20", y0, "11", x1, "21", y1};
}
// Edge type 2: centre, radius, start and end angle in degrees, then the direction, "1" for
// counter-clockwise. With "0", the angles 0 to 90 about the origin run from (100, 0) down to (0,
// -100) for radius 100.
Groups arc(const char* cx, const char* cy, const char* r, const char* a0, const char* a1, const char* ccw) {
  return {"72", "2", "10", cx, "20", cy, "40", r, "50", a0, "51", a1, "73", ccw};
}
// Edge type 3, centred on the origin. The point (mx, my) is the end of the major axis and ratio
// gives the minor axis from it: 100 along x with 0.5 reaches 50 along y.
Groups ellipse(const char* mx, const char* my, const char* ratio, const char* a0, const char* a1,
               const char* ccw) {
  return {"72", "3", "10", "0.0", "20", "0.0", "11", mx, "21", my, "40", ratio, "50", a0, "51", a1,
          "73", ccw};
}
// The arch of a quadratic spline edge from (0, 0) over (100, 200) to (200, 0).
Groups splineEdge(const std::string& degree = "2", const Groups& tail = {"97", "0"}) {
  // Three control points and six knots suit degree 2 only, since 3 + 2 + 1 = 6. Another degree
  // leaves both as they are, which is how the failing cases are made. Halfway along, the curve is
  // at (100, 100): half of the middle control point plus a quarter of each end.
  Groups g = {"72", "4", "94", degree, "73", "0", "74", "0", "95", "6", "96", "3", "40", "0.0",
              "40", "0.0", "40", "0.0", "40", "1.0", "40", "1.0", "40", "1.0", "10", "0.0", "20",
              "0.0", "10", "100.0", "20", "200.0", "10", "200.0", "20", "0.0"};
  // The tail stands where the fit-point count belongs. By default it says 0, and edgePath then
  // adds a second group 97 that counts source objects.
  g.insert(g.end(), tail.begin(), tail.end());
  return g;
}

// With 4 segments a whole circle comes out as its four quarter points, so the expected records can
// be worked out by hand.
RunSetup segments(int16_t n) {
  RunSetup setup = modernScale();
  setup.settings.circleSegments = n;
  return setup;
}

// Five records for four edges. Cases with bad counts are compared with this same square, so a
// wrong count has to change nothing at all.
const std::vector<Record> kSquare = {start(0, 0), next(100, 0), next(100, 100), next(0, 100), end(0, 0)};

// The records are compared whole and in order, so an extra one from the pattern line or the seed
// point fails a case just as a missing edge does.
TEST(Hatch, EveryPathAClosedChain) {
  struct Case {
    const char* what;
    Groups entity;
    std::vector<Record> records;
  };
  // Coordinates are rounded to whole numbers. The bulge of 1 from (0, 0) to (100, 0) is a half
  // circle about (50, 0) with radius 50; its first step of 45 degrees lies at (14.6, -35.4) and is
  // expected as (15, -35). In the raised case the height 5 becomes -5 and x 100 becomes -100,
  // while y keeps its sign.
  const Case cases[] = {
      {"polyline path",
       hatch(polylinePath({{"0.0", "0.0"}, {"100.0", "0.0"}, {"100.0", "100.0"}, {"0.0", "100.0"}})),
       kSquare},
      // Bulge 1 turns counter-clockwise: below the chord going right, above
      // it coming back, each arc in 4 steps as a polyline's.
      {"polyline path with bulges", hatch(polylinePath({{"0.0", "0.0", "1.0"}, {"100.0", "0.0", "1.0"}})),
       {start(0, 0), next(15, -35), next(50, -50), next(85, -35), next(100, 0), next(85, 35),
        next(50, 50), next(15, 35), end(0, 0)}},
      {"line edges",
       hatch(edgePath({line("0.0", "0.0", "100.0", "0.0"), line("100.0", "0.0", "0.0", "100.0"),
                       line("0.0", "100.0", "0.0", "0.0")})),
       {start(0, 0), next(100, 0), next(0, 100), end(0, 0)}},
      {"a whole circle", hatch(edgePath({arc("50.0", "50.0", "50.0", "0.0", "360.0", "1")})),
       {start(100, 50), next(50, 100), next(0, 50), next(50, 0), end(100, 50)}},
      // A clockwise edge gives its angles measured clockwise.
      {"a clockwise arc and the line back",
       hatch(edgePath({arc("0.0", "0.0", "100.0", "0.0", "90.0", "0"), line("0.0", "-100.0", "100.0", "0.0")})),
       {start(100, 0), next(92, -38), next(71, -71), next(38, -92), next(0, -100), end(100, 0)}},
      {"a whole ellipse", hatch(edgePath({ellipse("100.0", "0.0", "0.5", "0.0", "360.0", "1")})),
       {start(100, 0), next(0, 50), next(-100, 0), next(0, -50), end(100, 0)}},
      {"a clockwise half ellipse, closed by the chain",
       hatch(edgePath({ellipse("100.0", "0.0", "0.5", "0.0", "180.0", "0")})),
       {start(100, 0), next(71, -35), next(0, -50), next(-71, -35), next(-100, 0), end(100, 0)}},
      {"a spline edge", hatch(edgePath({splineEdge()})),
       {start(0, 0), next(100, 100), next(200, 0), end(0, 0)}},
      {"a spline edge through fit points",
       hatch(edgePath({{"72", "4", "94", "3", "73", "0", "74", "0", "95", "0", "96", "0", "97", "3",
                        "11", "0.0", "21", "0.0", "11", "100.0", "21", "100.0", "11", "200.0", "21",
                        "0.0"}})),
       {start(0, 0), next(100, 100), next(200, 0), end(0, 0)}},
      {"two paths: two chains",
       hatch(joined({polylinePath({{"0.0", "0.0"}, {"100.0", "0.0"}, {"100.0", "100.0"}, {"0.0", "100.0"}}),
                     edgePath({line("10.0", "10.0", "20.0", "10.0"), line("20.0", "10.0", "10.0", "20.0")})}),
             "2"),
       {start(0, 0), next(100, 0), next(100, 100), next(0, 100), end(0, 0), start(10, 10),
        next(20, 10), next(10, 20), end(10, 10)}},
      // The elevation point's z is the height; seen from below, x and the
      // height are mirrored.
      {"raised and mirrored",
       hatch(polylinePath({{"0.0", "0.0"}, {"100.0", "0.0"}, {"100.0", "100.0"}}), "1", "5.0", "-1.0"),
       {rec(0, -5, 0, 2, 0, 13), rec(-100, -5, 0, 4, 0, 13), rec(-100, -5, 100, 4, 0, 13),
        rec(0, -5, 0, 6, 0, 13)}},
      {"no paths: nothing", hatch({}, "0"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Layer "0" has colour 7 and no blocks are defined, so what comes out is due to the HATCH
    // alone.
    EXPECT_EQ(modernRecords(c.entity, {{"0", 7}}, {}, segments(4)), c.records);
  }
}

// Since no count can be relied on, the end of a list has to be found from the groups themselves. A
// claim of 1000000000 vertices must still stop at four and not take in the seed point that follows
// later.
TEST(Hatch, CountsAreNotTrusted) {
  // Whatever the counts claim (more than follows, fewer, negative, absurd),
  // the paths, edges and vertices that are there are drawn, and a source
  // object count that follows a spline edge's fit-point count is no fit
  // point.
  struct Case {
    const char* what;
    Groups entity;
    std::vector<Record> records;
  };
  // The edge count of 1 stands before four lines, and all four are expected. In the spline cases
  // two groups 97 follow each other or one is followed by handles, and neither may add a point to
  // the curve.
  const Case cases[] = {
      {"vertex count too large",
       hatch(polylinePath({{"0.0", "0.0"}, {"100.0", "0.0"}, {"100.0", "100.0"}, {"0.0", "100.0"}}, "1000000000")),
       kSquare},
      {"vertex count negative",
       hatch(polylinePath({{"0.0", "0.0"}, {"100.0", "0.0"}, {"100.0", "100.0"}, {"0.0", "100.0"}}, "-4")),
       kSquare},
      {"path count absurd",
       hatch(polylinePath({{"0.0", "0.0"}, {"100.0", "0.0"}, {"100.0", "100.0"}, {"0.0", "100.0"}}), "2147483647"),
       kSquare},
      {"edge count too small",
       hatch(edgePath({line("0.0", "0.0", "100.0", "0.0"), line("100.0", "0.0", "100.0", "100.0"),
                       line("100.0", "100.0", "0.0", "100.0"), line("0.0", "100.0", "0.0", "0.0")}, "1")),
       kSquare},
      {"spline counts absurd",
       hatch(edgePath({{"72", "4", "94", "2", "73", "0", "74", "0", "95", "99999999", "96", "-3",
                        "40", "0.0", "40", "0.0", "40", "0.0", "40", "1.0", "40", "1.0", "40", "1.0",
                        "10", "0.0", "20", "0.0", "10", "100.0", "20", "200.0", "10", "200.0", "20",
                        "0.0", "97", "123456"}})),
       {start(0, 0), next(100, 100), next(200, 0), end(0, 0)}},
      {"source objects after a spline edge", hatch(edgePath({splineEdge("2", {"97", "2", "330", "2F", "330", "30"})})),
       {start(0, 0), next(100, 100), next(200, 0), end(0, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entity, {{"0", 7}}, {}, segments(4)), c.records);
  }
}

TEST(Hatch, BadEdgesNameTheirLine) {
  struct Case {
    const char* what;
    Groups entity;
    // These two strings find the expected line in the generated text, so no line number is written
    // down here and a change to the helpers' groups does not upset the cases.
    std::string code, value;  // the group on the line named, after the first group 92
    std::string cause;
  };
  // Index 16384 is the 16385th point, one more than the limit. Only that one has x 7.5, so the
  // search below cannot stop at an earlier point.
  Groups huge = {"72", "4", "94", "1"};
  for (int i = 0; i <= 16384; ++i) huge.insert(huge.end(), {"10", i == 16384 ? "7.5" : "1.0", "20", "0.0"});
  // The degree 3 edge breaks two rules: it has 3 control points where 4 are needed, and 6 knots
  // where 7 would fit. The message about control points is the one expected, so that check has to
  // come before the one on knots. For knots and degree the line named is that of group 94,
  // although the knots and points are read after it.
  const Case cases[] = {
      {"unknown edge type", hatch(edgePath({line("0.0", "0.0", "1.0", "0.0"), {"72", "7"}})), "72", "7",
       "the HATCH edge type 7 is not known (1 line, 2 circular arc, 3 elliptic arc, 4 spline)"},
      {"knots that do not fit the degree", hatch(edgePath({splineEdge("1")})), "94", "1",
       "the HATCH spline edge of degree 1 with 3 control points has 6 knots; it needs 5"},
      {"too few control points for the degree", hatch(edgePath({splineEdge("3")})), "94", "3",
       "the HATCH spline edge of degree 3 has 3 control points; it needs at least 4"},
      {"a negative degree", hatch(edgePath({splineEdge("-1")})), "94", "-1",
       "the HATCH spline edge of degree -1 is not drawn (degrees 1 to 15 are)"},
      {"too many control points", hatch(edgePath({huge})), "10", "7.5",
       "the HATCH spline edge holds more than 16384 control points (the most this converter draws)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One string is one line of the file, so an index into this list gives the line number
    // directly.
    const Groups lines = modernDrawing(c.entity);
    const ConvertedText run = convertText(lfText(lines), segments(4));
    EXPECT_FALSE(run.outcome.completed);
    EXPECT_EQ(run.errorCode, ErrorCode::BadStructure);
    // The search starts at the path, because codes such as 10 also occur earlier, in the elevation
    // point.
    auto at = std::find(lines.begin(), lines.end(), "92");
    while (at != lines.end() && !(*at == c.code && at[1] == c.value)) ++at;
    // This has to stop the test before the step to the value line, which would otherwise go past
    // the end of the list.
    ASSERT_NE(at, lines.end());
    ++at;  // the value line
    // The index counts from 0 and file lines from 1, hence the + 1. The line reported is the one
    // with the value, not the one with its code.
    EXPECT_EQ(diagnostic(run.outcome, "in.dxf"),
              "tarnovex: in.dxf: line " + std::to_string(at - lines.begin() + 1) + ": " + c.cause);
  }
}

TEST(Hatch, LongPathsRunOnInChainsOf58Edges) {
  // Bit 2 of group 92 makes this a polyline path and 72 is 0, so the vertices below carry no group
  // 42. The path is closed, which gives 100 vertices 100 edges.
  Groups path = {"92", "2", "72", "0", "73", "1", "93", "100"};
  // The y values alternate between 0 and 10, so no vertex lies on the straight line between its
  // neighbours.
  for (int i = 0; i < 100; ++i) {
    path.insert(path.end(), {"10", std::to_string(i * 10), "20", i % 2 ? "10.0" : "0.0"});
  }
  const std::vector<Record> r = modernRecords(hatch(path), {{"0", 7}}, {}, segments(4));
  // 100 edges with the one back to the start: chains of 58 and 42.
  ASSERT_EQ(r.size(), 102u);
  // The high byte of the attribute is the status. Records 0 to 58 are the 59 points of the first
  // 58 edges, and records 59 to 101 the 43 points of the other 42.
  EXPECT_EQ(r[58].attribute >> 8, 6);
  EXPECT_EQ(r[59].attribute >> 8, 2);
  EXPECT_EQ(r.back(), end(0, 0));
}

TEST(Hatch, TakesTheLayerTheLineTypeAndTheBlockTransform) {
  const Groups path = polylinePath({{"0.0", "0.0"}, {"100.0", "0.0"}, {"100.0", "100.0"}});
  const Groups dashed = hatch(path, "1", "0.0", "1.0", "walls");
  // Layer colour 3 (code 9), dashed (style 3).
  EXPECT_EQ(modernRecords(dashed, {{"0", 7}, {"walls", 3, "DASHED"}}, {}, segments(4)),
            (std::vector<Record>{rec(0, 0, 0, 2, 3, 9), rec(100, 0, 0, 4, 3, 9), rec(100, 0, 100, 4, 3, 9),
                                 rec(0, 0, 0, 6, 3, 9)}));
  // The INSERT scales x and y by 2 and moves x by 1000, so the corner (100, 100) is expected at
  // (1200, 200).
  const Groups block = modernBlock("H", hatch(path));
  const Groups insert = modernEntity("INSERT", "0", "AcDbBlockReference",
                                     {"2", "H", "10", "1000.0", "20", "0.0", "30", "0.0", "41", "2.0",
                                      "42", "2.0", "43", "1.0"});
  EXPECT_EQ(modernRecords(insert, {{"0", 7}}, block, segments(4)),
            (std::vector<Record>{start(1000, 0), next(1200, 0), next(1200, 200), end(1000, 0)}));
}

TEST(Hatch, MeasuredLikeOtherEntitiesWithoutExtents) {
  // Without extents the drawing is scaled to how far its entities reach: a
  // hatch reaches as far as the polyline of its outline.
  const Groups path = polylinePath({{"0.0", "0.0"}, {"40.0", "0.0"}, {"40.0", "30.0"}});
  // The same three vertices with the closed flag 1 in group 70, so both entities have the same
  // outline and must be measured alike.
  const Groups outline = modernEntity("LWPOLYLINE", "0", "AcDbPolyline",
                                      {"90", "3", "70", "1", "10", "0.0", "20", "0.0", "10", "40.0",
                                       "20", "0.0", "10", "40.0", "20", "30.0"});
  std::vector<std::vector<Record>> both;
  for (const Groups& entity : {hatch(path), outline}) {
    const ConvertedText run = convertText(lfText(modernDrawing(entity, {{"0", 7}}, {}, 0.0)), segments(4));
    ASSERT_TRUE(run.outcome.completed);
    both.push_back(records(run.orv, orvHeaderSize(run.orv)));
  }
  // Two empty results would have the same farthest value, 0, so the comparison needs at least one
  // record to mean anything.
  ASSERT_FALSE(both[0].empty());
  // Starting from 0 and ignoring negative values is enough here, because the outline has no
  // negative coordinates.
  const auto farthest = [](const std::vector<Record>& r) {
    int16_t m = 0;
    for (const Record& q : r) m = std::max({m, q.x, q.y});
    return m;
  };
  EXPECT_EQ(farthest(both[0]), farthest(both[1]));
  // The outline reaches only 40 in its own units, so a value of 1000 or more shows that the
  // drawing was really scaled up.
  EXPECT_GE(farthest(both[0]), 1000);
}

TEST(Hatch, LeavesWhatASkippedEntityLeaves) {
  // The chain mixes a curve with a line back to its start, and the group 0 after the hatch gives
  // the reader something to stop at.
  const Groups lines = joined({hatch(edgePath({splineEdge(), line("200.0", "0.0", "0.0", "0.0")})),
                               {"0", "ENDSEC"}});
  expectLeavesWhatASkippedEntityLeaves(lines, convertHatch);
}

// The path is the triangle that gives records in the tests above. Here the run succeeds in drawing
// nothing from it.
TEST(Hatch, WithoutTheSwitchIsSkipped) {
  Groups plain = {"0", "HATCH", "8", "0", "10", "0.0", "20", "0.0", "30", "0.0", "2", "SOLID", "70", "1", "91", "1"};
  const Groups path = polylinePath({{"0.0", "0.0"}, {"100.0", "0.0"}, {"100.0", "100.0"}});
  plain.insert(plain.end(), path.begin(), path.end());
  EXPECT_TRUE(entityRecords(plain).empty());
}

}  // namespace
}  // namespace tarnovex::test
