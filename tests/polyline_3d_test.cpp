// -M: POLYLINE entities of space: the 3D polyline (70 bit 8), the polygon
// mesh (bit 16, M x N vertices drawn as grid lines) and the polyface mesh
// (bit 64, positions and faces, each shared edge written once).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// Builds drawings with POLYLINE entities as lists of group codes and values, converts them and
// compares the whole record list, so order and chain breaks count as much as coordinates. The
// polyline function joins a header, the vertices held as V and a SEQEND; grid and mesh supply the
// vertices of the two mesh kinds, and at writes the expected records. Two tests leave this path:
// one converts without the switch, the other expects the conversion to fail.
struct V {
  std::string x, y, z;
  std::string flags;
  Groups more = {};
};

// Takes the header's subclass. A name it does not know falls through to the 3D polyline vertex, so
// a new kind of polyline needs its own line here.
const char* subclassOf(const std::string& header) {
  if (header == "AcDbPolyFaceMesh") return "AcDbPolyFaceMeshVertex";
  if (header == "AcDbPolygonMesh") return "AcDbPolygonMeshVertex";
  return "AcDb3dPolylineVertex";
}

// A POLYLINE of the given subclass and header groups with these vertices and
// its SEQEND, as current writers put them.
Groups polyline(const std::string& subclass, const Groups& header, const std::vector<V>& vertices) {
  Groups g = modernEntity("POLYLINE", "0", subclass, header);
  for (const V& v : vertices) {
    Groups groups = {"100", subclassOf(subclass), "10", v.x, "20", v.y, "30", v.z, "70", v.flags};
    groups.insert(groups.end(), v.more.begin(), v.more.end());
    const Groups vertex = modernEntity("VERTEX", "0", "AcDbVertex", groups);
    g.insert(g.end(), vertex.begin(), vertex.end());
  }
  g.insert(g.end(), {"0", "SEQEND", "5", "9F", "330", "1F", "100", "AcDbEntity", "8", "0"});
  return g;
}

// The flags used here are 8 for open, 9 = 8 + 1 for closed and 12 = 8 + 4 for spline-fitted.
Groups header3d(const std::string& flags) {
  return {"66", "1", "10", "0.0", "20", "0.0", "30", "0.0", "70", flags};
}

// The height comes second: a vertex at x 100, y 0, z 10 is expected as at(100, 10, 0, ...). Kind 2
// starts a chain, 4 continues it and 6 ends it.
Record at(int16_t x, int16_t h, int16_t y, int kind) { return rec(x, h, y, kind, 0, 13); }

const std::vector<V> kSquare = {{"0.0", "0.0", "0.0", "32"},
                                {"100.0", "0.0", "10.0", "32"},
                                {"100.0", "100.0", "20.0", "32"},
                                {"0.0", "100.0", "30.0", "32"}};

TEST(Polyline3d, OneChainThroughItsVertices) {
  struct Case {
    const char* what;
    Groups entities;
    std::vector<Record> expected;
  };
  // A closed chain repeats its first vertex as the end, so four vertices give five records. In the
  // spline case the vertices flagged 16 are control points and are left out; the two flagged 8
  // remain, (0, 0, 0) and (100, 0, 5).
  const Case cases[] = {
      {"open",
       polyline("AcDb3dPolyline", header3d("8"), kSquare),
       {at(0, 0, 0, 2), at(100, 10, 0, 4), at(100, 20, 100, 4), at(0, 30, 100, 6)}},
      {"closed",
       polyline("AcDb3dPolyline", header3d("9"), kSquare),
       {at(0, 0, 0, 2), at(100, 10, 0, 4), at(100, 20, 100, 4), at(0, 30, 100, 4), at(0, 0, 0, 6)}},
      {"the frame of a spline is not drawn",
       polyline("AcDb3dPolyline", header3d("12"),
                {{"0.0", "0.0", "0.0", "16"}, {"0.0", "0.0", "0.0", "8"}, {"50.0", "0.0", "90.0", "16"},
                 {"100.0", "0.0", "5.0", "8"}}),
       {at(0, 0, 0, 2), at(100, 5, 0, 6)}},
      {"one vertex draws nothing", polyline("AcDb3dPolyline", header3d("9"), {kSquare[0]}), {}},
      {"the entity after it converts",
       joined({polyline("AcDb3dPolyline", header3d("8"), {kSquare[0], kSquare[1]}),
               modernEntity("LINE", "0", "AcDbLine", {"10", "0.0", "20", "0.0", "11", "0.0", "21", "50.0"})}),
       {at(0, 0, 0, 2), at(100, 10, 0, 6), at(0, 0, 0, 2), at(0, 0, 50, 6)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entities), c.expected);
  }
}

TEST(Polyline3d, WithoutTheSwitchDrawnAsToday) {
  const auto lines = [](const std::string& flags) {
    std::vector<std::string> g = {"0", "POLYLINE", "8", "0", "66", "1", "70", flags};
    for (const V& v : kSquare) g.insert(g.end(), {"0", "VERTEX", "8", "0", "10", v.x, "20", v.y, "30", v.z, "70", v.flags});
    g.insert(g.end(), {"0", "SEQEND", "8", "0"});
    return g;
  };
  // Bit 8 must make no difference here: 9 gives what 1 gives, and 8 what 0 gives. Two empty
  // results would be equal as well, hence the check below that records exist.
  EXPECT_EQ(entityRecords(lines("9")), entityRecords(lines("1")));
  EXPECT_EQ(entityRecords(lines("8")), entityRecords(lines("0")));
  EXPECT_FALSE(entityRecords(lines("8")).empty());
}

// A 3 x 2 grid: rows (0,0)-(100,0), (0,50)-(100,50), (0,100)-(100,100), each
// row 10 higher than the one before.
std::vector<V> grid(int rows) {
  std::vector<V> v;
  for (int i = 0; i < rows; ++i) {
    // The column runs fastest, since a mesh lists its vertices row by row.
    for (int j = 0; j < 2; ++j) {
      v.push_back({std::to_string(100 * j), std::to_string(50 * i), std::to_string(10 * i), "64"});
    }
  }
  return v;
}

TEST(PolygonMesh, GridLines) {
  struct Case {
    const char* what;
    Groups header;
    std::vector<V> vertices;
    std::vector<Record> expected;
  };
  // Group 71 is M, the number of rows, and 72 is N. Each later row's chain is followed by its
  // edges to the row before, one two-point chain per column: 2 + 6 + 6 = 14 records for 3 x 2.
  // Flag 17 = 16 + 1 adds two edges from the last row to the first, making 18; 48 = 16 + 32 closes
  // each row. With 3 vertices of a promised 30000 x 2, the lone vertex of row 2 is still joined to
  // row 1, and nothing closes in M.
  const Case cases[] = {
      {"open 3 x 2: rows, and the edges between rows",
       {"66", "1", "70", "16", "71", "3", "72", "2"},
       grid(3),
       {at(0, 0, 0, 2), at(100, 0, 0, 6),                                            // row 1
        at(0, 10, 50, 2), at(100, 10, 50, 6), at(0, 0, 0, 2), at(0, 10, 50, 6),      // row 2
        at(100, 0, 0, 2), at(100, 10, 50, 6),                                        //
        at(0, 20, 100, 2), at(100, 20, 100, 6), at(0, 10, 50, 2), at(0, 20, 100, 6), // row 3
        at(100, 10, 50, 2), at(100, 20, 100, 6)}},
      {"closed in M: the last row joins the first",
       {"66", "1", "70", "17", "71", "3", "72", "2"},
       grid(3),
       {at(0, 0, 0, 2), at(100, 0, 0, 6), at(0, 10, 50, 2), at(100, 10, 50, 6), at(0, 0, 0, 2),
        at(0, 10, 50, 6), at(100, 0, 0, 2), at(100, 10, 50, 6), at(0, 20, 100, 2),
        at(100, 20, 100, 6), at(0, 10, 50, 2), at(0, 20, 100, 6), at(100, 10, 50, 2),
        at(100, 20, 100, 6), at(0, 20, 100, 2), at(0, 0, 0, 6), at(100, 20, 100, 2),
        at(100, 0, 0, 6)}},
      {"closed in N with 3 columns: each row a closed chain",
       {"66", "1", "70", "48", "71", "1", "72", "3"},
       {{"0.0", "0.0", "0.0", "64"}, {"100.0", "0.0", "0.0", "64"}, {"50.0", "80.0", "40.0", "64"}},
       {at(0, 0, 0, 2), at(100, 0, 0, 4), at(50, 40, 80, 4), at(0, 0, 0, 6)}},
      {"more vertices than M x N: the rest passed over",
       {"66", "1", "70", "16", "71", "1", "72", "2"},
       grid(3),
       {at(0, 0, 0, 2), at(100, 0, 0, 6)}},
      {"fewer: drawn as far as it goes",
       {"66", "1", "70", "17", "71", "30000", "72", "2"},
       {grid(2)[0], grid(2)[1], grid(2)[2]},
       {at(0, 0, 0, 2), at(100, 0, 0, 6), at(0, 0, 0, 2), at(0, 10, 50, 6)}},
      {"a count below 1 draws nothing", {"66", "1", "70", "16", "71", "-3", "72", "2"}, grid(2), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(polyline("AcDbPolygonMesh", c.header, c.vertices)), c.expected);
  }
}

// Positions of a polyface mesh, and its face records.
V position(const std::string& x, const std::string& y, const std::string& z) { return {x, y, z, "192"}; }
// Flag 128 alone marks a face, while 192 = 128 + 64 marks a position. Groups 71 to 74 name the
// corners, counted from 1.
V faceRecord(const Groups& indices) { return {"0.0", "0.0", "0.0", "128", indices}; }

const std::vector<V> kPositions = {position("0.0", "0.0", "0.0"), position("100.0", "0.0", "0.0"),
                                   position("100.0", "100.0", "50.0"), position("0.0", "100.0", "50.0")};

std::vector<V> mesh(std::initializer_list<V> faces) {
  std::vector<V> v = kPositions;
  v.insert(v.end(), faces.begin(), faces.end());
  return v;
}

TEST(PolyfaceMesh, VisibleEdgesOfEveryFaceEachOnce) {
  struct Case {
    const char* what;
    std::vector<V> vertices;
    std::vector<Record> expected;
  };
  // An edge belongs to the corner it starts from, and the last corner's edge returns to the first.
  // With 1, 2, -3, 4 the edge 3-4 is hidden, so the chain starts after the gap and runs 4, 1, 2,
  // 3. In the two triangles the first face has written 1-3, so the second adds only 3, 4, 1. A
  // hidden edge does not count as written, so another face can still draw it.
  const Case cases[] = {
      {"one quadrilateral",
       mesh({faceRecord({"71", "1", "72", "2", "73", "3", "74", "4"})}),
       {at(0, 0, 0, 2), at(100, 0, 0, 4), at(100, 50, 100, 4), at(0, 50, 100, 4), at(0, 0, 0, 6)}},
      {"two triangles: the shared edge once",
       mesh({faceRecord({"71", "1", "72", "2", "73", "3"}), faceRecord({"71", "1", "72", "3", "73", "4"})}),
       {at(0, 0, 0, 2), at(100, 0, 0, 4), at(100, 50, 100, 4), at(0, 0, 0, 6),
        at(100, 50, 100, 2), at(0, 50, 100, 4), at(0, 0, 0, 6)}},
      {"a negative number hides the edge from that corner",
       mesh({faceRecord({"71", "1", "72", "2", "73", "-3", "74", "4"})}),
       {at(0, 50, 100, 2), at(0, 0, 0, 4), at(100, 0, 0, 4), at(100, 50, 100, 6)}},
      {"the shared edge hidden in one face is drawn by the other",
       mesh({faceRecord({"71", "1", "72", "2", "73", "-3"}), faceRecord({"71", "3", "72", "4", "73", "1"})}),
       {at(0, 0, 0, 2), at(100, 0, 0, 4), at(100, 50, 100, 6), at(100, 50, 100, 2),
        at(0, 50, 100, 4), at(0, 0, 0, 4), at(100, 50, 100, 6)}},
      {"a number beyond the positions: its edges are not drawn",
       mesh({faceRecord({"71", "1", "72", "2", "73", "9"})}),
       {at(0, 0, 0, 2), at(100, 0, 0, 6)}},
      {"a face before the positions it names draws nothing",
       {faceRecord({"71", "1", "72", "2", "73", "3"}), kPositions[0], kPositions[1], kPositions[2]},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The header states 4 positions and 2 faces for every case, even those with one face or three
    // positions: the expected records follow the vertices themselves.
    EXPECT_EQ(modernRecords(polyline("AcDbPolyFaceMesh", {"66", "1", "70", "64", "71", "4", "72", "2"},
                                     c.vertices)),
              c.expected);
  }
}

TEST(PolyfaceMesh, TooManyPositionsEndTheConversionWithADiagnostic) {
  // One more than the limit of 32768. The header's counts are 0, so the limit has to be applied to
  // the vertices themselves.
  std::vector<V> many(32769, position("1.0", "2.0", "3.0"));
  const Groups entities = polyline("AcDbPolyFaceMesh", {"66", "1", "70", "64", "71", "0", "72", "0"}, many);
  const ConvertedText run = convertText(lfText(modernDrawing(entities)), modernScale());
  EXPECT_FALSE(run.outcome.completed);
  EXPECT_EQ(run.errorCode, ErrorCode::MemoryFailed);
  EXPECT_EQ(run.outcome.failure.cause,
            "a polyface mesh has more than 32768 vertices, the most a mesh may keep");
}

}  // namespace
}  // namespace tarnovex::test
