// TRACE and SOLID corner orders, and SOLID's split at a crossing.

#include <gtest/gtest.h>

#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

std::vector<std::string> quadEntity(const char* type, std::initializer_list<int> xy) {
  std::vector<std::string> g = {"0", type, "8", "0"};
  auto it = xy.begin();
  for (int i = 0; i < 4; ++i) {
    g.insert(g.end(), {std::to_string(10 + i), std::to_string(*it++)});
    g.insert(g.end(), {std::to_string(20 + i), std::to_string(*it++)});
  }
  return g;
}

// The corners of the face that starts at `from`: every record up to the
// extrusion record, which comes right before the FaceNormal record.
std::vector<std::pair<int, int>> faceCorners(const std::vector<Record>& r, size_t from = 0) {
  size_t normal = from;
  while (normal < r.size() && (r[normal].attribute >> 8) != 7) ++normal;
  std::vector<std::pair<int, int>> corners;
  for (size_t i = from; i + 1 < normal; ++i) corners.emplace_back(r[i].x, r[i].y);
  return corners;
}

using Corners = std::vector<std::pair<int, int>>;

TEST(ConvertTrace, CornersThreeAndFourSwap) {
  const auto r = entityRecords(quadEntity("TRACE", {0, 0, 10, 0, 0, 5, 10, 5}));
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(faceCorners(r), (Corners{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
  EXPECT_EQ(r[4], rec(0, 0, 0, 5, 0, 13));
  EXPECT_EQ(r[5], rec(0, 16384, 0, 7, 0, 13));
}

TEST(ConvertSolid, Cases) {
  struct Case {
    const char* what;
    std::initializer_list<int> xy;
    std::vector<Corners> faces;
  };
  const Case cases[] = {
      {"outline in DXF order 1-2-4-3", {0, 0, 10, 0, 0, 5, 10, 5},
       {{{0, 0}, {0, 5}, {10, 5}, {10, 0}}}},
      {"self-crossing outline splits", {0, 0, 10, 0, 10, 5, 0, 5},
       {{{0, 0}, {10, 0}, {5, 3}}, {{10, 5}, {0, 5}, {5, 3}}}},
      {"corners 3 and 4 equal: a triangle", {0, 0, 10, 0, 5, 8, 5, 8},
       {{{0, 0}, {10, 0}, {5, 8}}}},
      // The lines through 1-3 and 4-2 cross at (5, 12.5), off both edges.
      {"trapezoid is written whole", {0, 0, 10, 0, 2, 5, 8, 5},
       {{{0, 0}, {2, 5}, {8, 5}, {10, 0}}}},
      // Outline 1-3-4-2: (0,0) (10,0) (8,4) (-6,-2). The line of edge 1-3
      // (y = 0) cuts edge 4-2 at (-1.33, 0), which snaps to (-1, 0).
      {"concave outline splits where an edge's line cuts the other edge",
       {0, 0, -6, -2, 10, 0, 8, 4},
       {{{0, 0}, {-6, -2}, {-1, 0}}, {{10, 0}, {8, 4}, {-1, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = entityRecords(quadEntity("SOLID", c.xy));
    size_t at = 0;
    for (const Corners& face : c.faces) {
      ASSERT_LT(at, r.size());
      const Corners got = faceCorners(r, at);
      EXPECT_EQ(got, face);
      at += got.size() + 2;
    }
    EXPECT_EQ(at, r.size());
  }
}

}  // namespace
}  // namespace tarnovex::test
