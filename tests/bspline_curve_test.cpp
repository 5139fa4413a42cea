// Rational B-splines by de Boor, the cubic through fit points, and how finely
// a curve is flattened; the expected points are those an independent DXF
// library computes for the same curves.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "entities/bspline_curve.h"
#include "entities/fit_point_spline.h"

namespace tarnovex::test {
namespace {

// Takes the parts as they are and checks nothing, so the fault tests can build invalid curves with
// it.
BSplineCurve curve(int degree, std::vector<double> knots, std::vector<ControlPoint> points) {
  BSplineCurve c;
  c.degree = degree;
  c.knots = std::move(knots);
  c.points = std::move(points);
  return c;
}

struct Collected : CurvePoints {
  void add(double x, double y) override { points.push_back({x, y, 0.0, 1.0}); }
  std::vector<ControlPoint> points;
};

TEST(BSplineCurve, DeBoorMatchesKnownPoints) {
  // Five points of degree 3 need 5 + 3 + 1 = 9 knots. The inner knot at 1 cuts the range 0 to 3
  // into spans of unequal length, so assuming equal spacing would fail the cases.
  const BSplineCurve cubic = curve(3, {0, 0, 0, 0, 1, 3, 3, 3, 3},
                                   {{0, 0}, {10, 30}, {40, 40}, {60, -10}, {90, 20}});
  // The middle weight is cos 45 degrees, which makes the quadratic an exact quarter circle. At t =
  // 0.5 the basis values are 1/4, 1/2, 1/4, so x = (25 + 35.355) / (0.5 + 0.35355) = 70.7107.
  const double w = std::sqrt(0.5);
  const BSplineCurve quarter = curve(2, {0, 0, 0, 1, 1, 1}, {{100, 0, 0, 1}, {100, 100, 0, w}, {0, 100, 0, 1}});
  struct Case {
    const char* what;
    const BSplineCurve& c;
    double t, x, y;
  } const cases[] = {
      {"cubic start", cubic, 0.0, 0.0, 0.0},
      {"cubic inside the first span", cubic, 0.5, 14.861111111111, 27.5},
      {"cubic at the inner knot", cubic, 1.0, 28.888888888889, 30.0},
      {"cubic inside the second span", cubic, 2.0, 54.861111111111, 11.25},
      {"cubic end", cubic, 3.0, 90.0, 20.0},
      {"rational quarter circle at its middle", quarter, 0.5, 70.710678118655, 70.710678118655},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(bsplineFault(c.c), "");
    const ControlPoint p = bsplinePoint(c.c, c.t);
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-9);
  }
  // Every point of the rational arc lies on the circle.
  for (double t = 0.0; t <= 1.0; t += 0.125) {
    // 0.125 is exact in binary, so t takes nine values and the last is exactly 1.0, the closed end
    // of the range.
    const ControlPoint p = bsplinePoint(quarter, t);
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 100.0, 1e-9);
  }
}

TEST(BSplineCurve, ClampedUniformKnotsWhenNoneAreGiven) {
  BSplineCurve c = curve(2, {}, {{0, 0}, {10, 20}, {20, 0}});
  clampedUniformKnots(c);
  EXPECT_EQ(c.knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
  const ControlPoint p = bsplinePoint(c, 0.5);
  EXPECT_NEAR(p.x, 10.0, 1e-12);
  EXPECT_NEAR(p.y, 10.0, 1e-12);
}

// Where a curve breaks two rules, the expected text fixes which one is reported: degree 16 comes
// before too few points, and the infinite knot before the decrease from it to 1. Knots are
// numbered from 1 in the message, so the drop at index 3 is called knot 4. The NaN weight has its
// own case because a plain w <= 0 is false for it.
TEST(BSplineCurve, FaultsAreNamed) {
  struct Case {
    const char* what;
    BSplineCurve c;
    const char* fault;
  } const cases[] = {
      {"degree 0", curve(0, {0, 1}, {{0, 0}}), "of degree 0 is not drawn (degrees 1 to 15 are)"},
      {"degree 16", curve(16, {}, {{0, 0}}), "of degree 16 is not drawn (degrees 1 to 15 are)"},
      {"too few points", curve(3, {0, 0, 0, 1, 1, 1}, {{0, 0}, {1, 1}}),
       "of degree 3 has 2 control points; it needs at least 4"},
      {"knots do not fit", curve(2, {0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}),
       "of degree 2 with 3 control points has 7 knots; it needs 6"},
      {"decreasing knots", curve(1, {0, 0, 2, 1, 1}, {{0, 0}, {1, 1}, {2, 0}}),
       "has knots that decrease (knot 4)"},
      {"infinite knot", curve(1, {0, 0, INFINITY, 1}, {{0, 0}, {1, 1}}),
       "has a knot that is not a finite number"},
      {"zero weight", curve(1, {0, 0, 1, 1}, {{0, 0, 0, 1}, {1, 1, 0, 0}}),
       "has a weight that is not a positive number"},
      {"NaN weight", curve(1, {0, 0, 1, 1}, {{0, 0, 0, NAN}, {1, 1, 0, 1}}),
       "has a weight that is not a positive number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bsplineFault(c.c), c.fault);
  }
}

TEST(BSplineCurve, FlattensAsFinelyAsACircleTurns) {
  // A whole circle as four rational quarters turns 90 degrees per span: with
  // 24 segments to a circle each span takes 6 edges.
  const double w = std::sqrt(0.5);
  const BSplineCurve circle =
      curve(2, {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
            {{100, 0, 0, 1}, {100, 100, 0, w}, {0, 100, 0, 1}, {-100, 100, 0, w}, {-100, 0, 0, 1},
             {-100, -100, 0, w}, {0, -100, 0, 1}, {100, -100, 0, w}, {100, 0, 0, 1}});
  for (int16_t n : {int16_t(3), int16_t(24), int16_t(36)}) {
    SCOPED_TRACE(n);
    Collected out;
    flattenBSpline(circle, n, out);
    // Rounds up, so n = 3 gives 1 edge per span and 5 points, n = 24 gives 6 and 25, n = 36 gives
    // 9 and 37. The one extra point is the start; joints between spans appear once.
    const size_t perSpan = static_cast<size_t>(std::ceil(n / 4.0));
    EXPECT_EQ(out.points.size(), 4 * perSpan + 1);
    EXPECT_DOUBLE_EQ(out.points.front().x, 100.0);
    EXPECT_DOUBLE_EQ(out.points.back().x, 100.0);
    EXPECT_NEAR(out.points.back().y, 0.0, 1e-12);
  }
  // A straight span needs one edge whatever its degree; empty spans none.
  Collected line;
  flattenBSpline(curve(3, {0, 0, 0, 0, 2, 2, 2, 2}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}), 24, line);
  EXPECT_EQ(line.points.size(), 2u);
  Collected empty;
  // The four knots are equal, so no span has a length and not even a start point may be emitted.
  flattenBSpline(curve(1, {1, 1, 1, 1}, {{0, 0}, {5, 5}}), 24, empty);
  EXPECT_TRUE(empty.points.empty());
}

TEST(BSplineCurve, SpanSegmentsStayBoundedForWildPoints) {
  const BSplineCurve zigzag =
      curve(9, std::vector<double>(20, 0.0), std::vector<ControlPoint>(10, ControlPoint{}));
  BSplineCurve c = zigzag;
  // The control polygon reverses at each of its eight inner points, and squaring 1e300 overflows a
  // double to infinity. The count must still stop at 64.
  for (size_t i = 0; i < c.points.size(); ++i) c.points[i] = {double(i), i % 2 ? 1e300 : -1e300};
  EXPECT_EQ(spanSegments(c, 9, 36), 64);
  for (ControlPoint& p : c.points) p = {NAN, NAN};
  // Converting NaN to an integer is undefined, so the count has to be bounded before such a
  // conversion. The lower bound is one edge.
  EXPECT_EQ(spanSegments(c, 9, 36), 1);
}

TEST(FitPointSpline, MatchesTheCubicThroughThePoints) {
  const std::vector<ControlPoint> fit = {{0, 0}, {30, 20}, {60, 0}, {100, 40}};
  // The curve's parameter is the length along the chords: 36.06 + 36.06 + 56.57 = 128.68. The
  // samples at 32.17, 64.34 and 96.51 therefore fall one in each of the three spans, which meet at
  // 36.06 and 72.11.
  const double total = 2 * std::sqrt(1300.0) + std::sqrt(3200.0);
  struct Case {
    const char* what;
    FitTangents tangents;
    double expected[3][2];  // at a quarter, half and three quarters of the chords
  } const cases[] = {
      {"tangents estimated",
       {},
       {{26.472377817, 20.105065088}, {53.798149629, 3.219206064}, {78.943627852, 9.179655747}}},
      {"tangents given",
       {true, true, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0},
       {{27.044835004, 19.110506557}, {52.915420169, 3.99097182}, {83.339820618, 7.443362923}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BSplineCurve b;
    interpolateFitPoints(fit, c.tangents, b);
    ASSERT_EQ(bsplineFault(b), "");
    ASSERT_EQ(b.points.size(), 10u);
    for (const ControlPoint& f : fit) {
      bool passes = false;
      // Three cubic pieces sharing their joints have 3 * 3 + 1 = 10 points, with the joints at 0,
      // 3, 6 and 9. The comparison is exact, so the fit coordinates must arrive there unrounded.
      for (size_t i = 0; i < b.points.size(); i += 3) {
        passes |= b.points[i].x == f.x && b.points[i].y == f.y;
      }
      EXPECT_TRUE(passes);
    }
    for (int k = 0; k < 3; ++k) {
      const ControlPoint p = bsplinePoint(b, total * (k + 1) / 4.0);
      EXPECT_NEAR(p.x, c.expected[k][0], 1e-6);
      EXPECT_NEAR(p.y, c.expected[k][1], 1e-6);
    }
  }
}

TEST(FitPointSpline, RepeatedAndTooFewPoints) {
  BSplineCurve b;
  interpolateFitPoints({{5, 5}, {5, 5}}, {}, b);
  EXPECT_TRUE(b.points.empty());
  // Two distinct points (one repeated) make the straight line between them.
  interpolateFitPoints({{0, 0}, {0, 0}, {30, 0}}, {}, b);
  ASSERT_EQ(b.points.size(), 4u);
  EXPECT_NEAR(bsplinePoint(b, 10.0).x, 10.0, 1e-12);
  EXPECT_NEAR(bsplinePoint(b, 10.0).y, 0.0, 1e-12);
  // A point at infinity is left out: the rest make the line.
  interpolateFitPoints({{0, 0}, {INFINITY, 0}, {30, 0}}, {}, b);
  ASSERT_EQ(bsplineFault(b), "");
  // b already held four points from the call before, so four again means the contents were
  // replaced and not appended to.
  EXPECT_EQ(b.points.size(), 4u);
}

}  // namespace
}  // namespace tarnovex::test
