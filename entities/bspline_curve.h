#pragma once
// Rational B-spline curves: evaluation by de Boor and flattening into points
// as finely as a circle of circleSegments edges turns.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnovex {

// A control point in ORV units with its weight (1 for a non-rational curve).
struct ControlPoint {
  double x = 0.0, y = 0.0, z = 0.0;
  double w = 1.0;
};

// The highest degree drawn: CAD programs write 1 to 3, rarely more.
constexpr int kMaxSplineDegree = 15;

struct BSplineCurve {
  int degree = 3;
  std::vector<double> knots;  // points.size() + degree + 1 of them
  std::vector<ControlPoint> points;
};

// Gives a curve without knots the clamped uniform knots 0 .. 1 (the first
// and last point are the curve's ends), as CAD programs read such a curve.
void clampedUniformKnots(BSplineCurve& curve);

// Why the curve cannot be evaluated, in the words of a diagnostic ("" when it
// can): a degree outside 1..15, fewer points than degree + 1, a knot count
// other than points + degree + 1, knots that decrease or are not finite,
// weights that are not positive and finite.
std::string bsplineFault(const BSplineCurve& curve);

// The point at parameter t of the knot span `span` (degree <= span <
// points.size(), knots[span] <= t <= knots[span + 1]), by de Boor's
// algorithm on the weighted points.
ControlPoint evaluateBSpline(const BSplineCurve& curve, size_t span, double t);

// The point at parameter t, found in its knot span (t is taken into the
// range knots[degree] .. knots[points.size()]).
ControlPoint bsplinePoint(const BSplineCurve& curve, double t);

// Edges of one knot span: enough that each turns by at most a circle's
// 360 / circleSegments degrees, the turning measured along the span's
// control polygon (which the curve turns no more than); 1 to 64.
int spanSegments(const BSplineCurve& curve, size_t span, int16_t circleSegments);

// Receives the points of a flattened curve in order.
class CurvePoints {
 public:
  virtual ~CurvePoints() = default;
  virtual void add(double x, double y) = 0;
  // A point of a curve in space; a receiver of curves in a plane passes
  // over its z.
  virtual void addSpatial(double x, double y, double z) {
    static_cast<void>(z);
    add(x, y);
  }
};

// Hands `out` (addSpatial) the curve's start and the end of every edge of
// every non-empty knot span from knots[degree] to knots[points.size()]; the
// curve must be free of faults. Nothing for an empty parameter range.
void flattenBSpline(const BSplineCurve& curve, int16_t circleSegments, CurvePoints& out);

}  // namespace tarnovex
