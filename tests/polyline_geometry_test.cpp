// The geometry of polyline segments: offset corners, the angle at a vertex,
// the arc of a bulge and the roots of the arc-join quadratic.

#include <gtest/gtest.h>

#include <cmath>

#include "entities/polyline_arc_segments.h"
#include "entities/polyline_straight_segments.h"

namespace tarnovex {
namespace {

// Checks the calculations behind wide and curved polyline segments one function at a time, mostly
// with tables of inputs and hand-worked results. The corner and angle tests fix how values become
// whole numbers, because a result just under an integer loses a whole unit. The arc and root tests
// fix the results for degenerate input: no bulge, a chord of no length, a negative discriminant.
TEST(OffsetCorners, LeftAndRightTruncatedTowardZero) {
  struct Case {
    const char* what;
    double x, y, dx, dy, halfWidth;
    int16_t left[2], right[2];
  };
  // In the first row the sides lie at 3.2 + 2.5 = 5.7 and 3.2 - 2.5 = 0.7, giving 5 and 0. In the
  // second, -0.7 and -5.7 give 0 and -5, where rounding down would give -1 and -6. The direction
  // (30, 40) has length 50, so its left offset of 5 is (-4, 3).
  const Case cases[] = {
      {"positive vertex, +x direction", 10.7, 3.2, 1, 0, 2.5, {10, 5}, {10, 0}},
      {"negative vertex, +x direction", -10.7, -3.2, 1, 0, 2.5, {-10, 0}, {-10, -5}},
      {"+y direction: left is -x", 0, 0, 0, 100, 5, {-5, 0}, {5, 0}},
      {"direction not normalised", 0, 0, 30, 40, 5, {-4, 3}, {4, -3}},
      {"half width below 1 keeps the vertex", 3.9, 7.9, 1, 0, 0.05, {3, 7}, {3, 7}},
      {"far corner saturates", 40000, 0, 1, 0, 5, {32767, 5}, {32767, -5}},
      {"no direction: both corners the vertex", 7.9, -2.5, 0, 0, 5, {7, -2}, {7, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects 99, so a corner left unwritten shows up.
    int16_t outX[2] = {99, 99};
    int16_t outY[2] = {99, 99};
    offsetCorners(c.x, c.y, c.dx, c.dy, c.halfWidth, outX, outY);
    EXPECT_EQ(outX[0], c.left[0]);
    EXPECT_EQ(outY[0], c.left[1]);
    EXPECT_EQ(outX[1], c.right[0]);
    EXPECT_EQ(outY[1], c.right[1]);
  }
}

TEST(PointDistance, IsTheEuclideanDistance) {
  EXPECT_DOUBLE_EQ(pointDistance(1, 2, 4, 6), 5.0);
  EXPECT_DOUBLE_EQ(pointDistance(-3, 0, -3, 0), 0.0);
}

TEST(AngleAtVertex, DegreesByTheLawOfCosines) {
  struct Case {
    const char* what;
    double ax, ay, bx, by, cx, cy;
    int16_t degrees;  // truncated, as the joins use it
  };
  const Case cases[] = {
      // The program's degree factor is a little below 180 / pi.
      {"square corner counts as 89", 0, 5, 95, 5, 95, 100, 89},
      {"half a right angle", 0, 0, 100, 0, 0, 100, 44},
      {"straight on", 0, 0, 1, 0, 2, 0, 179},
      {"turning back", 10, 0, 0, 0, 10, 0, 0},
      {"A on the vertex", 4, 4, 4, 4, 9, 1, 0},
      {"C on the vertex", 9, 1, 4, 4, 4, 4, 0},
      // The cosine comes out a hair below -1 here: the angle is 0, not 180.
      {"rounding past -1", 0, 0, 51, 17, 75, 25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double a = angleAtVertex(c.ax, c.ay, c.bx, c.by, c.cx, c.cy);
    EXPECT_EQ(static_cast<int16_t>(a), c.degrees);
  }
  // The angle itself is within a millionth of 90; only the truncation makes it 89. Code that
  // compares whole degrees has to allow for this.
  EXPECT_NEAR(angleAtVertex(0, 5, 95, 5, 95, 100), 90.0, 1e-6);
}

TEST(BulgeArc, HalfCirclesBothWays) {
  const float xs[2] = {0, 100};
  const float ys[2] = {0, 0};
  for (double bulge : {1.0, -1.0}) {
    SCOPED_TRACE(bulge);
    float cx = 0, cy = 0, r = 0;
    ASSERT_EQ(bulgeArc(xs, ys, bulge, cx, cy, r), 1);
    EXPECT_FLOAT_EQ(cx, 50.0f);
    EXPECT_NEAR(cy, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(r, 50.0f);
  }
}

TEST(BulgeArc, CentreSideFollowsTheBulge) {
  struct Case {
    double bulge;
    float cx, cy, r;
  };
  // Chord (0, 0)-(100, 0): a bulge of 0.5 is a quarter of an included angle
  // of 2 atan(0.5) * 2, radius 62.5; above 1 the centre crosses the chord.
  const Case cases[] = {
      {0.5, 50, 37.5f, 62.5f},
      {-0.5, 50, -37.5f, 62.5f},
      {2.0, 50, -37.5f, 62.5f},
  };
  const float xs[2] = {0, 100};
  const float ys[2] = {0, 0};
  // For a chord c and bulge b the radius is c(1 + b²) / (4|b|) and the centre lies c(1 - b²) /
  // (4b) from the chord. With c = 100, b = 0.5 gives 62.5 and 37.5, and b = 2 gives 62.5 and
  // -37.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bulge);
    float cx = 0, cy = 0, r = 0;
    ASSERT_EQ(bulgeArc(xs, ys, c.bulge, cx, cy, r), 1);
    EXPECT_NEAR(cx, c.cx, 1e-4);
    EXPECT_NEAR(cy, c.cy, 1e-4);
    EXPECT_NEAR(r, c.r, 1e-4);
  }
}

TEST(BulgeArc, ZeroBulgeSetsNothing) {
  const float xs[2] = {0, 100};
  const float ys[2] = {0, 0};
  float cx = 7, cy = 8, r = 9;
  EXPECT_EQ(bulgeArc(xs, ys, 0.0, cx, cy, r), -1);
  EXPECT_EQ(cx, 7.0f);
  EXPECT_EQ(cy, 8.0f);
  EXPECT_EQ(r, 9.0f);
}

// The call still returns 1 here, so the result alone does not promise a usable arc; a caller that
// divides by the radius must test it for 0.
TEST(BulgeArc, CoincidentVerticesGiveRadiusZeroAtTheStart) {
  const float xs[2] = {12.5f, 12.5f};
  const float ys[2] = {-3, -3};
  float cx = 7, cy = 8, r = 9;
  EXPECT_EQ(bulgeArc(xs, ys, 1.0, cx, cy, r), 1);
  EXPECT_EQ(cx, 12.5f);
  EXPECT_EQ(cy, -3.0f);
  EXPECT_EQ(r, 0.0f);
}

TEST(QuadraticRoots, PlusRootFirst) {
  float roots[2] = {};
  // The discriminant is 25 - 24 = 1, so the roots are (5 + 1) / 2 = 3 and (5 - 1) / 2 = 2.
  quadraticRoots(1, -5, 6, roots);
  EXPECT_FLOAT_EQ(roots[0], 3.0f);
  EXPECT_FLOAT_EQ(roots[1], 2.0f);
  quadraticRoots(2, 0, -8, roots);
  EXPECT_FLOAT_EQ(roots[0], 2.0f);
  EXPECT_FLOAT_EQ(roots[1], -2.0f);
}

TEST(QuadraticRoots, NegativeDiscriminantGivesTheVertexTwice) {
  float roots[2] = {};
  // The discriminant is 4 - 20 = -16, and both roots become -b / 2a = -1. The roots alone do not
  // tell this from a true double root.
  quadraticRoots(1, 2, 5, roots);
  EXPECT_FLOAT_EQ(roots[0], -1.0f);
  EXPECT_FLOAT_EQ(roots[1], -1.0f);
}

}  // namespace
}  // namespace tarnovex
