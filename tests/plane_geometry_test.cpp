// Lines through two points, their crossings and the nearer-value choice.

#include <gtest/gtest.h>

#include <cmath>

#include "entities/plane_geometry.h"

namespace tarnovex {
namespace {

// Checks the small plane-geometry functions against answers worked out by hand. A table of point
// pairs runs through intersectLines, which returns 1 or -1 and writes the crossing into x and y;
// the other tests call their functions directly. Some outputs start from marker values, which
// shows when a failed call leaves them alone.
struct Crossing {
  const char* what;
  float ax[2], ay[2], bx[2], by[2];
  int16_t result;
  float x, y;  // expected outputs (the start values 77 when untouched)
};

TEST(IntersectLines, Cases) {
  const Crossing cases[] = {
      {"diagonals", {0, 10}, {0, 10}, {0, 10}, {10, 0}, 1, 5, 5},
      {"A vertical", {3, 3}, {0, 8}, {0, 4}, {1, 3}, 1, 3, 2.5f},
      {"B vertical", {0, 4}, {1, 3}, {3, 3}, {0, 8}, 1, 3, 2.5f},
      {"both vertical", {1, 1}, {0, 5}, {2, 2}, {0, 5}, -1, 77, 77},
      {"parallel", {0, 1}, {0, 2}, {0, 1}, {5, 7}, -1, 77, 77},
      {"meet far away", {0, 1}, {0, 1}, {0, 1}, {-20000, -19999.5f}, -1, 0, 0},
  };
  for (const Crossing& c : cases) {
    SCOPED_TRACE(c.what);
    float x = 77, y = 77;
    EXPECT_EQ(intersectLines(c.ax, c.ay, c.bx, c.by, x, y), c.result);
    // The lines y = x and y = x / 2 - 20000 cross at x = -40000. The result is -1 although x has
    // been written, so the row's 0, 0 is not compared.
    if (std::string(c.what) == "meet far away") {
      EXPECT_GT(std::fabs(x), 12500.0f);  // written before the range test
    } else {
      EXPECT_FLOAT_EQ(x, c.x);
      EXPECT_FLOAT_EQ(y, c.y);
    }
  }
}

TEST(LineThrough, EitherPointOrderGivesTheSameLine) {
  const float xs[2] = {1, 5}, ys[2] = {2, 10};
  const float rx[2] = {5, 1}, ry[2] = {10, 2};
  double m1 = 0, c1 = 0, m2 = 0, c2 = 0;
  ASSERT_EQ(lineThrough(xs, ys, m1, c1), 1);
  ASSERT_EQ(lineThrough(rx, ry, m2, c2), 1);
  EXPECT_EQ(m1, 2.0);
  EXPECT_EQ(c1, 0.0);
  EXPECT_EQ(m1, m2);
  EXPECT_EQ(c1, c2);
  const float vx[2] = {3, 3};
  double untouched = 42;
  EXPECT_EQ(lineThrough(vx, ys, untouched, untouched), -1);
  EXPECT_EQ(untouched, 42);
}

TEST(NearerValue, TieGoesToTheSecond) {
  // 1 and 9 both lie 4 away from 5, so the order of the candidates decides.
  EXPECT_EQ(nearerValue(5, 1, 9), 9.0f);
  EXPECT_EQ(nearerValue(5, 4, 9), 4.0f);
  EXPECT_EQ(nearerValue(5, 9, 4), 4.0f);
}

TEST(SafeMath, DomainErrorsGiveZero) {
  // An argument just past 1, as rounding can produce, would make std::acos return NaN.
  EXPECT_EQ(safeAcos(1.0000001), 0.0);
  EXPECT_EQ(safeAcos(NAN), 0.0);
  EXPECT_DOUBLE_EQ(safeAcos(-1.0), std::acos(-1.0));
  EXPECT_EQ(safeSqrt(-4.0), 0.0);
  EXPECT_EQ(safeSqrt(NAN), 0.0);
  EXPECT_EQ(safeSqrt(9.0), 3.0);
}

}  // namespace
}  // namespace tarnovex
