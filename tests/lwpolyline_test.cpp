// LWPOLYLINE (-M) converts exactly as the POLYLINE with VERTEX entities that
// says the same: widths, mitres, bulge arcs, the closing segment, elevation,
// thickness, colour, line type and layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// A vertex: x, y and its own groups (40, 41, 42) as both forms write them.
struct Vertex {
  // Coordinates stay text, so both forms put exactly the same digits into the DXF.
  std::string x, y;
  Groups groups;
};

// The LWPOLYLINE: `header` before the vertices (70, 43, 38, 39, 62, 6),
// `after` behind them (extrusion, application data).
Groups lwpolyline(const std::string& layer, const Groups& header, const std::vector<Vertex>& vertices,
                  const Groups& after = {}) {
  // Group 90 is taken from the list, so the announced count agrees with the 10/20 pairs written
  // below; an empty list gives "0".
  Groups g = {"90", std::to_string(vertices.size())};
  g.insert(g.end(), header.begin(), header.end());
  for (const Vertex& v : vertices) {
    // An LWPOLYLINE has no mark between vertices: a group 10 starts the next one. The widths and
    // bulge must therefore follow their own point, or they would belong to the vertex before.
    g.insert(g.end(), {"10", v.x, "20", v.y});
    g.insert(g.end(), v.groups.begin(), v.groups.end());
  }
  g.insert(g.end(), after.begin(), after.end());
  return modernEntity("LWPOLYLINE", layer, "AcDbPolyline", g);
}

// The POLYLINE that says the same: the constant width 43 as the header's
// widths 40 and 41.
Groups polyline(const std::string& layer, const Groups& header, const std::vector<Vertex>& vertices) {
  // 66 = 1 announces that VERTEX entities follow; the point is only the placeholder that a
  // POLYLINE header carries.
  Groups h = {"66", "1", "10", "0.0", "20", "0.0", "30", "0.0"};
  // `header` is a flat list of code and value, so it must have even length. {"70", "1", "43",
  // "20.0"} becomes {"70", "1", "40", "20.0", "41", "20.0"}; other codes are copied unchanged.
  for (size_t i = 0; i < header.size(); i += 2) {
    if (header[i] == "43") h.insert(h.end(), {"40", header[i + 1], "41", header[i + 1]});
    else h.insert(h.end(), {header[i], header[i + 1]});
  }
  Groups g = modernEntity("POLYLINE", layer, "AcDb2dPolyline", h);
  for (const Vertex& v : vertices) {
    Groups groups = {"100", "AcDb2dVertex", "10", v.x, "20", v.y, "30", "0.0"};
    groups.insert(groups.end(), v.groups.begin(), v.groups.end());
    const Groups vertex = modernEntity("VERTEX", layer, "AcDbVertex", groups);
    g.insert(g.end(), vertex.begin(), vertex.end());
  }
  // SEQEND closes the vertex sequence, so the entity behind it is not part of the polyline. It is
  // written even when there are no vertices.
  g.insert(g.end(), {"0", "SEQEND", "5", "99", "330", "1F", "100", "AcDbEntity", "8", layer});
  return g;
}

const std::vector<LayerDef> kLayers = {{"0", 7}, {"PLAN", 2, "DASHED"}};

// After each polyline a line, to see that the dispatcher goes on behind it.
const Groups kLineAfter = modernEntity(
    "LINE", "0", "AcDbLine", {"10", "0.0", "20", "900.0", "30", "0.0", "11", "50.0", "21", "900.0", "31", "0.0"});

// The first corner is not repeated at the end, so the side from (0, 400) back to (0, 0) exists
// only when the closed bit of group 70 is set.
const std::vector<Vertex> kSquare = {
    {"0.0", "0.0", {}}, {"400.0", "0.0", {}}, {"400.0", "400.0", {}}, {"0.0", "400.0", {}}};

TEST(LwPolyline, ConvertsAsTheEquivalentPolyline) {
  struct Case {
    const char* what;
    Groups header;
    std::vector<Vertex> vertices;
  };
  // Flag 129 is 128 (line type generated across the vertices) plus 1 (closed). A bulge is the
  // tangent of a quarter of the arc's angle: 1.0 is a half circle, 0.4142136 a quarter circle, and
  // a negative one runs clockwise.
  const Case cases[] = {
      {"open, thin", {"70", "0"}, kSquare},
      {"open, constant width: mitres", {"70", "0", "43", "20.0"}, kSquare},
      {"closed, constant width", {"70", "1", "43", "20.0"}, kSquare},
      {"closed with plinegen flag", {"70", "129", "43", "12.0"}, kSquare},
      {"tapered segments",
       {"70", "0"},
       {{"0.0", "0.0", {"40", "10.0", "41", "30.0"}},
        {"300.0", "100.0", {"40", "30.0", "41", "0.0"}},
        {"600.0", "0.0", {"40", "4.0", "41", "4.0"}}}},
      {"vertex widths over the constant width",
       {"70", "1", "43", "8.0"},
       {{"0.0", "0.0", {}}, {"300.0", "0.0", {"40", "20.0"}}, {"300.0", "300.0", {"41", "2.0"}}}},
      {"thin bulges",
       {"70", "0"},
       {{"0.0", "0.0", {"42", "0.5"}}, {"300.0", "0.0", {"42", "-1.0"}}, {"300.0", "300.0", {}}}},
      {"wide bulges, closed, the last vertex's bulge closing",
       {"70", "1", "43", "16.0"},
       {{"0.0", "0.0", {"42", "0.4142136"}},
        {"300.0", "100.0", {}},
        {"300.0", "300.0", {"42", "0.5"}},
        {"0.0", "300.0", {"42", "-0.25"}}}},
      {"arc after arc", {"70", "0", "43", "10.0"},
       {{"0.0", "0.0", {"42", "0.5"}}, {"300.0", "0.0", {"42", "0.5"}}, {"600.0", "0.0", {}}}},
      {"closed, two vertices with bulges", {"70", "1", "43", "6.0"},
       {{"100.0", "100.0", {"42", "1.0"}}, {"300.0", "100.0", {"42", "1.0"}}}},
      {"closed, one vertex", {"70", "1", "43", "6.0"}, {{"100.0", "100.0", {}}}},
      {"open, one vertex", {"70", "0"}, {{"100.0", "100.0", {}}}},
      {"elevation, thickness, colour, line type",
       {"70", "1", "38", "30.0", "39", "50.0", "62", "1", "6", "HIDDEN"}, kSquare},
      {"no flags group", {}, kSquare},
  };
  for (const Case& c : cases) {
    for (const char* layer : {"0", "PLAN"}) {
      SCOPED_TRACE(std::string(c.what) + " on layer " + layer);
      // The expectation comes from the converter itself, so this shows only that both forms agree;
      // OpenPathRecords holds literal records.
      const std::vector<Record> expected =
          modernRecords(joined({polyline(layer, c.header, c.vertices), kLineAfter}), kLayers);
      const std::vector<Record> converted =
          modernRecords(joined({lwpolyline(layer, c.header, c.vertices), kLineAfter}), kLayers);
      // Two empty results would compare as equal; this stops the test before that can pass.
      ASSERT_GE(expected.size(), 2u);
      EXPECT_EQ(converted, expected);
    }
  }
}

TEST(LwPolyline, OpenPathRecords) {
  // Thin straight segments: each is a chain of its own.
  const std::vector<Record> r = modernRecords(
      lwpolyline("0", {"70", "0"}, {{"0.0", "0.0", {}}, {"100.0", "0.0", {}}, {"100.0", "50.0", {}}}));
  // Three vertices, open, make two segments of two records each. The corner (100, 0) appears
  // twice, as the end of the first chain (6) and the start of the second (2). The vertex (100, 50)
  // shows that y is the third argument.
  EXPECT_EQ(r, (std::vector<Record>{rec(0, 0, 0, 2, 0, 13), rec(100, 0, 0, 6, 0, 13),
                                    rec(100, 0, 0, 2, 0, 13), rec(100, 0, 50, 6, 0, 13)}));
}

TEST(LwPolyline, GroupsBehindTheVerticesAreNoVertices) {
  // The extrusion (0, 0, 1) is the default, so the plain POLYLINE still matches. If 1010 and 1020
  // were read as 10 and 20, the closed square would gain a fifth corner at (5, 7).
  const Groups after = {"210", "0.0", "220", "0.0", "230", "1.0", "1001", "APP", "1010", "5.0",
                        "1020", "7.0", "1040", "2.0"};
  EXPECT_EQ(modernRecords(joined({lwpolyline("0", {"70", "1", "43", "10.0"}, kSquare, after), kLineAfter})),
            modernRecords(joined({polyline("0", {"70", "1", "43", "10.0"}, kSquare), kLineAfter})));
}

// The closed flag must not produce a closing segment when there is no first vertex to return to.
TEST(LwPolyline, WithoutVerticesDrawsNothing) {
  for (const char* flags : {"0", "1"}) {
    SCOPED_TRACE(flags);
    EXPECT_EQ(modernRecords(joined({lwpolyline("0", {"70", flags, "43", "5.0"}, {}), kLineAfter})),
              modernRecords(kLineAfter));
  }
}

TEST(LwPolyline, DroppedWithItsLayerOrInPaperSpace) {
  const Groups unknown = lwpolyline("NOWHERE", {"70", "1"}, kSquare);
  // 67 = 1 marks paper space. It goes in through the last argument of modernEntity, which
  // lwpolyline() does not offer, so the entity is built here directly.
  const Groups paper = modernEntity("LWPOLYLINE", "0", "AcDbPolyline",
                                    {"90", "2", "70", "0", "10", "0.0", "20", "0.0", "10", "5.0", "20",
                                     "5.0"},
                                    {"67", "1"});
  EXPECT_EQ(modernRecords(joined({unknown, paper, kLineAfter})), modernRecords(kLineAfter));
}

TEST(LwPolyline, InsideABlock) {
  // Both blocks are named P, so the same INSERT serves either and only the form of the content
  // differs.
  const Groups block = modernBlock("P", lwpolyline("0", {"70", "1", "43", "10.0"}, kSquare));
  const Groups same = modernBlock("P", polyline("0", {"70", "1", "43", "10.0"}, kSquare));
  // 70 = 2 and 71 = 1 with 44 = 800 ask for two columns, so the polyline is placed twice, scaled
  // by 1.5 and turned by 15 degrees. The content lies on layer 0 and the INSERT on PLAN, which
  // brings in the properties taken from the INSERT's layer.
  const Groups insert = modernEntity("INSERT", "PLAN", "AcDbBlockReference",
                                     {"2", "P", "10", "100.0", "20", "50.0", "30", "0.0", "41", "1.5",
                                      "42", "1.5", "50", "15.0", "70", "2", "71", "1", "44", "800.0"});
  const std::vector<Record> expected = modernRecords(joined({insert, kLineAfter}), kLayers, same);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(modernRecords(joined({insert, kLineAfter}), kLayers, block), expected);
}

TEST(LwPolyline, WithoutTheSwitchIsSkipped) {
  // The same square draws through modernRecords in the tests above, so an empty result here comes
  // from the missing switch and not from the shape.
  Groups plain = lwpolyline("0", {"70", "1", "43", "10.0"}, kSquare);
  EXPECT_TRUE(entityRecords(plain).empty());
}

}  // namespace
}  // namespace tarnovex::test
