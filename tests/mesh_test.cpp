// -M: MESH, drawn as the edges of its faces at subdivision level 0, each edge
// two faces share once. The counts it gives are not trusted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// Six vertices: a square at height 0 and, beside it, two at height 50.
const Groups kVertices = {"92", "6",  "10", "0.0",   "20", "0.0",   "30", "0.0",
                          "10", "100.0", "20", "0.0",   "30", "0.0",
                          "10", "100.0", "20", "100.0", "30", "0.0",
                          "10", "0.0",   "20", "100.0", "30", "0.0",
                          "10", "200.0", "20", "0.0",   "30", "50.0",
                          "10", "200.0", "20", "100.0", "30", "50.0"};

// A MESH as current writers put it, with these vertex groups, face values
// (after group 93 with `faceCount`) and groups after them.
Groups mesh(const Groups& vertices, const std::string& faceCount, const std::vector<int>& faces,
            const Groups& after = {"94", "0", "95", "0", "90", "0"}) {
  // Group 93 counts the values of the face list, not the faces: two quadrilaterals take 2 * (1 +
  // 4) = 10. Nothing here ties `faceCount` to the size of `faces`, so a case can make them
  // disagree.
  Groups g = {"71", "2", "72", "0", "91", "2"};
  g.insert(g.end(), vertices.begin(), vertices.end());
  g.insert(g.end(), {"93", faceCount});
  for (const int v : faces) g.insert(g.end(), {"90", std::to_string(v)});
  g.insert(g.end(), after.begin(), after.end());
  return modernEntity("MESH", "0", "AcDbSubDMesh", g);
}

// The height is the second argument and the drawing's y the third: the vertex (200, 0, 50) is
// expected as at(200, 50, 0, ...). In the lists below a line strip begins with kind 2, goes on
// with 4 and ends with 6.
Record at(int16_t x, int16_t h, int16_t y, int kind) { return rec(x, h, y, kind, 0, 13); }

// Four edges take five records, because the strip returns to its first corner.
const std::vector<Record> kSquare = {at(0, 0, 0, 2), at(100, 0, 0, 4), at(100, 0, 100, 4),
                                     at(0, 0, 100, 4), at(0, 0, 0, 6)};

// Faces are lists of a corner count and that many vertex numbers, counted from 0. The groups after
// the faces use code 90 again, so the reader has to stop at the end of the face list and not take
// those values as corners.
TEST(Mesh, EdgesOfItsFacesEachOnce) {
  struct Case {
    const char* what;
    Groups entity;
    std::vector<Record> expected;
  };
  // The second face, 1 4 5 2, has the edges 1-4, 4-5, 5-2 and 2-1. The last was drawn with the
  // first face, so only three edges are added, as an open strip from (100, 0) to (100, 100).
  std::vector<Record> two = kSquare;
  two.insert(two.end(), {at(100, 0, 0, 2), at(200, 50, 0, 4), at(200, 50, 100, 4), at(100, 0, 100, 6)});
  const Case cases[] = {
      {"two quadrilaterals sharing an edge", mesh(kVertices, "10", {4, 0, 1, 2, 3, 4, 1, 4, 5, 2}), two},
      {"edges, creases and overrides after the faces change nothing",
       mesh(kVertices, "10", {4, 0, 1, 2, 3, 4, 1, 4, 5, 2},
            {"94", "2", "90", "4", "90", "5", "90", "0", "90", "3", "95", "2", "140", "0.0", "140",
             "3.0", "90", "1", "91", "0", "92", "1", "90", "0"}),
       two},
      {"a vertex number beyond the vertices: its edges are not drawn",
       mesh(kVertices, "4", {3, 0, 1, 9}),
       {at(0, 0, 0, 2), at(100, 0, 0, 6)}},
      {"a corner count of 0 is passed over", mesh(kVertices, "6", {0, 4, 0, 1, 2, 3}), kSquare},
      {"counts claiming more than follows",
       mesh({"92", "1000000000", "10", "0.0", "20", "0.0", "30", "0.0", "10", "100.0", "20", "0.0",
             "30", "0.0", "10", "100.0", "20", "100.0", "30", "0.0", "10", "0.0", "20", "100.0", "30", "0.0"},
            "2000000000", {4, 0, 1, 2, 3, 2147483647}),
       kSquare},
      {"a face cut short by the end of its values",
       mesh(kVertices, "3", {5, 0, 1}),
       {at(0, 0, 0, 2), at(100, 0, 0, 6)}},
      {"no faces", mesh(kVertices, "0", {}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entity), c.expected);
  }
}

// The LINE must start a strip of its own at kind 2, which shows that reading the mesh stopped at
// its own groups.
TEST(Mesh, TheEntityAfterItConverts) {
  const Groups entities = joined({mesh(kVertices, "5", {4, 0, 1, 2, 3}),
                                  modernEntity("LINE", "0", "AcDbLine",
                                               {"10", "0.0", "20", "0.0", "11", "0.0", "21", "50.0"})});
  std::vector<Record> expected = kSquare;
  expected.insert(expected.end(), {at(0, 0, 0, 2), at(0, 0, 50, 6)});
  EXPECT_EQ(modernRecords(entities), expected);
}

TEST(Mesh, WithoutTheSwitchSkipped) {
  // The mesh is complete, three vertices and one triangle of 1 + 3 = 4 values, so the empty result
  // is not due to missing data.
  const std::vector<std::string> lines = {"0", "MESH", "8", "0", "92", "3", "10", "0", "20", "0", "30", "0",
                                          "10", "100", "20", "0", "30", "0", "10", "0", "20", "100",
                                          "30", "0", "93", "4", "90", "3", "90", "0", "90", "1", "90", "2"};
  EXPECT_TRUE(entityRecords(lines).empty());
}

}  // namespace
}  // namespace tarnovex::test
