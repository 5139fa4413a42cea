/*
 * Evaluates rational B-spline curves and cuts them into points. bsplineFault has to find no fault
 * before a curve is evaluated or flattened, because those functions index knots and points without
 * checks of their own. flattenBSpline walks the knot spans, takes the number of edges of each from
 * spanSegments and hands on the points that evaluateBSpline computes. A curve without knots needs
 * clampedUniformKnots before the check.
 */
#include "entities/bspline_curve.h"

#include <cmath>

namespace tarnovex {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kMaxSpanSegments = 64;

// The angle between two legs of a control polygon, 0 .. pi; 0 when one has
// no length.
double legTurn(const ControlPoint& a, const ControlPoint& b, const ControlPoint& c) {
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double vx = c.x - b.x, vy = c.y - b.y, vz = c.z - b.z;
  const double lu = std::sqrt(ux * ux + uy * uy + uz * uz);
  const double lv = std::sqrt(vx * vx + vy * vy + vz * vz);
  if (!(lu > 0.0) || !(lv > 0.0)) return 0.0;
  double q = (ux * vx + uy * vy + uz * vz) / (lu * lv);
  // Rounding can push the quotient just outside -1 .. 1, where acos gives no number. A quotient
  // that is itself not a number becomes -1 here, a turn of pi.
  if (!(q >= -1.0)) q = -1.0;
  if (q > 1.0) q = 1.0;
  return std::acos(q);
}

}  // namespace

void clampedUniformKnots(BSplineCurve& c) {
  c.knots.clear();
  const size_t n = c.points.size();
  const size_t p = static_cast<size_t>(c.degree);
  // Too few points leave the knots empty; without this test the unsigned n - p could wrap round to
  // a huge count.
  if (c.degree < 1 || n < p + 1) return;
  // Degree 3 with 5 points has 2 spans and the knots 0 0 0 0 0.5 1 1 1 1, which are the 5 + 3 + 1
  // that bsplineFault asks for.
  const size_t spans = n - p;
  for (size_t i = 0; i <= p; ++i) c.knots.push_back(0.0);
  for (size_t i = 1; i < spans; ++i) c.knots.push_back(static_cast<double>(i) / static_cast<double>(spans));
  for (size_t i = 0; i <= p; ++i) c.knots.push_back(1.0);
}

std::string bsplineFault(const BSplineCurve& c) {
  const size_t n = c.points.size();
  // Tested first: the degree is cast to an unsigned type below, and evaluateBSpline has room for
  // kMaxSplineDegree + 1 points.
  if (c.degree < 1 || c.degree > kMaxSplineDegree) {
    return "of degree " + std::to_string(c.degree) + " is not drawn (degrees 1 to " +
           std::to_string(kMaxSplineDegree) + " are)";
  }
  const size_t p = static_cast<size_t>(c.degree);
  if (n < p + 1) {
    return "of degree " + std::to_string(c.degree) + " has " + std::to_string(n) +
           " control points; it needs at least " + std::to_string(p + 1);
  }
  if (c.knots.size() != n + p + 1) {
    return "of degree " + std::to_string(c.degree) + " with " + std::to_string(n) +
           " control points has " + std::to_string(c.knots.size()) + " knots; it needs " +
           std::to_string(n + p + 1);
  }
  for (size_t i = 0; i < c.knots.size(); ++i) {
    // Needed beside the order test, since a knot that is not a number would pass every comparison.
    if (!std::isfinite(c.knots[i])) return "has a knot that is not a finite number";
    if (i > 0 && c.knots[i] < c.knots[i - 1]) {
      return "has knots that decrease (knot " + std::to_string(i + 1) + ")";
    }
  }
  // evaluateBSpline divides by a blend of these weights, which stays positive when each of them
  // is.
  for (const ControlPoint& q : c.points) {
    if (!(q.w > 0.0) || !std::isfinite(q.w)) return "has a weight that is not a positive number";
  }
  return "";
}

ControlPoint evaluateBSpline(const BSplineCurve& c, size_t span, double t) {
  const int p = c.degree;
  // The p + 1 points that shape the span, in homogeneous form.
  ControlPoint d[kMaxSplineDegree + 1];
  for (int j = 0; j <= p; ++j) {
    const ControlPoint& q = c.points[span - static_cast<size_t>(p) + static_cast<size_t>(j)];
    d[j] = {q.x * q.w, q.y * q.w, q.z * q.w, q.w};
  }
  // Each round blends neighbours and leaves one point fewer. For degree 2, knots 0 0 0 1 1 1, unit
  // weights and t = 0.5, the points (0, 0), (1, 2), (2, 0) become (0.5, 1), (1.5, 1) and then (1,
  // 1).
  for (int r = 1; r <= p; ++r) {
    // Runs downwards because d[j] needs d[j - 1] as the previous round left it.
    for (int j = p; j >= r; --j) {
      const size_t i = span - static_cast<size_t>(p) + static_cast<size_t>(j);
      const double left = c.knots[i];
      const double right = c.knots[i + static_cast<size_t>(p - r) + 1];
      const double denominator = right - left;
      // The interval from left to right contains the whole span, so it has no width only when the
      // span is empty; a = 0 then avoids dividing by zero.
      const double a = denominator > 0.0 ? (t - left) / denominator : 0.0;
      const double b = 1.0 - a;
      d[j].x = b * d[j - 1].x + a * d[j].x;
      d[j].y = b * d[j - 1].y + a * d[j].y;
      d[j].z = b * d[j - 1].z + a * d[j].z;
      d[j].w = b * d[j - 1].w + a * d[j].w;
    }
  }
  const ControlPoint& h = d[p];
  return {h.x / h.w, h.y / h.w, h.z / h.w, 1.0};
}

ControlPoint bsplinePoint(const BSplineCurve& c, double t) {
  const size_t p = static_cast<size_t>(c.degree);
  const size_t n = c.points.size();
  // The negated test also takes a t that is not a number to the start of the range.
  if (!(t > c.knots[p])) t = c.knots[p];
  if (t > c.knots[n]) t = c.knots[n];
  // The last span that is not empty and starts at or before t.
  size_t span = p;
  // Keeping the last match gives the end of the range a span too: for degree 2 and knots 0 0 0 0.5
  // 1 1 1, t = 1 falls in span 3, from 0.5 to 1.
  for (size_t i = p; i < n; ++i) {
    if (c.knots[i] <= t && c.knots[i + 1] > c.knots[i]) span = i;
  }
  return evaluateBSpline(c, span, t);
}

int spanSegments(const BSplineCurve& c, size_t span, int16_t circleSegments) {
  const size_t first = span - static_cast<size_t>(c.degree);
  double turning = 0.0;
  // Only the inner points of the span's degree + 1 have two legs, so degree 1 has no turning and
  // gets one edge.
  for (size_t j = first + 1; j < span; ++j) {
    turning += legTurn(c.points[j - 1], c.points[j], c.points[j + 1]);
  }
  // Guarded: the count is a small whole number whatever the points hold.
  const double wanted = std::ceil(turning * static_cast<double>(circleSegments) / kTwoPi);
  if (!(wanted >= 1.0)) return 1;
  // The limit is applied before the cast, as converting a double too large for int is undefined.
  if (wanted >= kMaxSpanSegments) return kMaxSpanSegments;
  return static_cast<int>(wanted);
}

void flattenBSpline(const BSplineCurve& c, int16_t circleSegments, CurvePoints& out) {
  const size_t p = static_cast<size_t>(c.degree);
  const size_t n = c.points.size();
  if (!(c.knots[n] > c.knots[p])) return;
  bool started = false;
  for (size_t span = p; span < n; ++span) {
    const double t0 = c.knots[span];
    const double t1 = c.knots[span + 1];
    // Repeated knots make empty spans; skipping them adds no duplicate points.
    if (!(t1 > t0)) continue;
    // Only the first non-empty span emits its start; each later one begins at the knot where the
    // previous one ended.
    if (!started) {
      const ControlPoint q = evaluateBSpline(c, span, t0);
      out.addSpatial(q.x, q.y, q.z);
      started = true;
    }
    const int m = spanSegments(c, span, circleSegments);
    for (int k = 1; k <= m; ++k) {
      // The span's end is its knot exactly, so spans meet without a gap.
      const double t = k == m ? t1 : t0 + (t1 - t0) * k / m;
      const ControlPoint q = evaluateBSpline(c, span, t);
      out.addSpatial(q.x, q.y, q.z);
    }
  }
}

}  // namespace tarnovex
