// The face writer: snapping, repeated and collinear corners, the records.

#include <gtest/gtest.h>

#include <cmath>

#include "entities/face_writer.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

std::vector<Record> quad(ContextHarness& h, std::initializer_list<float> xy, double elevation = 0,
                         double thickness = 0, int16_t colour = 3) {
  float xs[4], ys[4];
  auto it = xy.begin();
  for (int i = 0; i < 4; ++i) {
    xs[i] = *it++;
    ys[i] = *it++;
  }
  drawQuad(*h.ctx, xs, ys, colour, elevation, thickness);
  return h.written();
}

TEST(DrawQuad, RectangleIsAFaceWithExtrusionAndNormal) {
  ContextHarness h;
  EXPECT_EQ(quad(h, {0, 0, 10, 0, 10, 5, 0, 5}, 2, 0),
            (std::vector<Record>{rec(0, 2, 0, 3, 0, 9), rec(10, 2, 0, 5, 0, 9),
                                 rec(10, 2, 5, 5, 0, 9), rec(0, 2, 5, 5, 0, 9),
                                 rec(0, 0, 0, 5, 0, 9), rec(0, 16384, 0, 7, 0, 9)}));
}

TEST(DrawQuad, ExtrusionRecordTruncatesTheThickness) {
  struct Case {
    double thickness;
    Record extrusion;
  };
  // Words x, height, y: the thickness, minus a negative thickness, 0.
  const Case cases[] = {{12.7, rec(12, 0, 0, 5, 0, 9)}, {-3.2, rec(0, 3, 0, 5, 0, 9)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickness);
    ContextHarness h;
    const auto r = quad(h, {0, 0, 10, 0, 10, 5, 0, 5}, 0, c.thickness);
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[4], c.extrusion);
  }
}

TEST(DrawQuad, CollinearCornersShrinkToOneEdge) {
  ContextHarness h;
  EXPECT_EQ(quad(h, {0, 0, 10, 0, 20, 0, 5, 0}),
            (std::vector<Record>{rec(0, 0, 0, 2, 0, 9), rec(20, 0, 0, 6, 0, 9)}));
}

TEST(DrawQuad, CornersSnappingTogetherLeaveATriangle) {
  ContextHarness h;
  const auto r = quad(h, {0, 0, 0.4f, 0, 10, 10, 0, 10});
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0], rec(0, 0, 0, 3, 0, 9));
  EXPECT_EQ(r[1], rec(10, 0, 10, 5, 0, 9));
  EXPECT_EQ(r[2], rec(0, 0, 10, 5, 0, 9));
}

TEST(DrawQuad, RepeatedAndCollinearCornersAcrossTheWrapRound) {
  struct Case {
    const char* what;
    std::initializer_list<float> xy;
    std::vector<std::pair<int, int>> corners;  // of the face written
  };
  const Case cases[] = {
      {"last corner repeats the first", {0, 0, 10, 0, 10, 10, 0, 0}, {{0, 0}, {10, 0}, {10, 10}}},
      {"middle corners repeat", {0, 0, 10, 0, 10, 0, 10, 10}, {{0, 0}, {10, 0}, {10, 10}}},
      // Corners 3, 0 and 1 lie on y = 0 with corner 0 in the middle: the
      // test that wraps round from corner 3 removes corner 0.
      {"first corner between the last and the second", {5, 0, 10, 0, 5, 10, 0, 0},
       {{10, 0}, {5, 10}, {0, 0}}},
      // Corner 1 lies on the line through corners 0 and 2, off the segment:
      // corner 2 is the middle one and goes.
      {"middle of three along the line goes", {0, 0, 20, 20, 10, 10, 0, 10},
       {{0, 0}, {20, 20}, {0, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextHarness h;
    const auto r = quad(h, c.xy);
    ASSERT_EQ(r.size(), c.corners.size() + 2);
    for (size_t i = 0; i < c.corners.size(); ++i) {
      EXPECT_EQ(r[i], rec(static_cast<int16_t>(c.corners[i].first), 0,
                          static_cast<int16_t>(c.corners[i].second), i == 0 ? 3 : 5, 0, 9))
          << i;
    }
  }
}

// Every way four corners (of a square, no three on a line) may repeat one
// another: a corner that repeats the one kept before it goes, then the last
// when it is the first again, as removing repeated neighbours one by one
// does. Patterns leaving a corner twice are left to the collinear tests.
TEST(DrawQuad, RepeatedCornersInEveryPattern) {
  const int16_t square[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (int pattern = 0; pattern < 256; ++pattern) {
    std::vector<int> kept;
    for (int i = 0; i < 4; ++i) kept.push_back((pattern >> (2 * i)) & 3);
    const std::vector<int> corners = kept;
    size_t i = 0;
    while (i + 1 < kept.size()) {
      if (kept[i + 1] == kept[i]) kept.erase(kept.begin() + static_cast<ptrdiff_t>(i) + 1);
      else ++i;
    }
    if (kept.back() == kept.front()) kept.pop_back();
    bool distinct = true;
    for (size_t a = 0; a < kept.size(); ++a) {
      for (size_t b = a + 1; b < kept.size(); ++b) distinct = distinct && kept[a] != kept[b];
    }
    if (!distinct) continue;
    std::vector<Record> expected;
    if (kept.size() == 2) {
      expected = {rec(square[kept[0]][0], 0, square[kept[0]][1], 2, 0, 9),
                  rec(square[kept[1]][0], 0, square[kept[1]][1], 6, 0, 9)};
    } else if (kept.size() >= 3) {
      for (size_t k = 0; k < kept.size(); ++k) {
        expected.push_back(rec(square[kept[k]][0], 0, square[kept[k]][1], k == 0 ? 3 : 5, 0, 9));
      }
      expected.push_back(rec(0, 0, 0, 5, 0, 9));
      expected.push_back(rec(0, 16384, 0, 7, 0, 9));
    }
    SCOPED_TRACE(pattern);
    ContextHarness h;
    std::initializer_list<float> xy = {
        static_cast<float>(square[corners[0]][0]) + 0.3f, static_cast<float>(square[corners[0]][1]),
        static_cast<float>(square[corners[1]][0]), static_cast<float>(square[corners[1]][1]) - 0.4f,
        static_cast<float>(square[corners[2]][0]), static_cast<float>(square[corners[2]][1]),
        static_cast<float>(square[corners[3]][0]) - 0.2f, static_cast<float>(square[corners[3]][1])};
    EXPECT_EQ(quad(h, xy), expected);
  }
}

TEST(DrawQuad, FaceRecordsCarryTheEdgeFlag) {
  ContextHarness h;
  h.ctx->run.edgeFlag = true;
  const auto r = quad(h, {0, 0, 10, 0, 10, 5, 0, 5}, 0, 0, 1);
  ASSERT_EQ(r.size(), 6u);
  for (const Record& x : r) EXPECT_EQ((x.attribute >> 4) & 15, 1);
  EXPECT_EQ(r[5], rec(0, 16384, 0, 7, 1, 7));
}

TEST(DrawQuad, OneCornerOrOutOfRangeWritesNothing) {
  ContextHarness h;
  EXPECT_TRUE(quad(h, {3, 3, 3, 3, 3.2f, 3, 3, 2.9f}).empty());
  EXPECT_TRUE(quad(h, {0, 0, 12500.4f, 0, 10, 10, 0, 10}).empty());
  EXPECT_TRUE(quad(h, {0, 0, 10, 0, 10, 10, 0, 10}, 12000, 600).empty());
  EXPECT_TRUE(quad(h, {0, 0, NAN, 0, 10, 10, 0, 10}).empty());
}

TEST(DrawQuad, TwoCornersAreOneEdgeTransformedOnce) {
  ContextHarness h;
  h.ctx->transform.insideBlock = 1;
  h.ctx->transform.offsetX = 100;
  const auto r = quad(h, {0, 0, 10, 0, 10, 0, 0, 0});
  EXPECT_EQ(r, (std::vector<Record>{rec(100, 0, 0, 2, 0, 9), rec(110, 0, 0, 6, 0, 9)}));
  EXPECT_EQ(h.ctx->transform.insideBlock, 1);
}

}  // namespace
}  // namespace tarnovex::test
