#include "entities/hatch_edges.h"

#include <cmath>

#include "entities/bspline_curve.h"
#include "entities/polyline_arc_segments.h"

namespace tarnovex {

namespace {

// Arcs of current drawings take the exact factor, as ELLIPSE does.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;

// The sweep from `start` to `end` counter-clockwise, in degrees: 0 for equal
// angles, 360 when they differ by whole turns, else within 0 .. 360.
double arcSweep(double start, double end) {
  if (start == end) return 0.0;
  double sweep = std::fmod(end - start, 360.0);
  if (!(sweep == sweep)) return 0.0;
  if (sweep < 0.0) sweep += 360.0;
  return sweep == 0.0 ? 360.0 : sweep;
}

// The parameter of the point at `angle` (radians) on an ellipse of this axis
// ratio.
double ellipseParameter(double angle, double ratio) {
  return std::atan2(std::sin(angle) / ratio, std::cos(angle));
}

void addArc(CurvePoints& out, const HatchEdge& e, int16_t n) {
  const double turn = e.counterClockwise ? 1.0 : -1.0;
  const double a0 = e.startAngle * kRadiansPerDegree;
  const double sweep = arcSweep(e.startAngle, e.endAngle) * kRadiansPerDegree;
  for (int16_t i = 0; i <= n; ++i) {
    const double a = a0 + i * sweep / n;
    out.add(e.x + e.radius * std::cos(a), e.y + turn * e.radius * std::sin(a));
  }
}

void addEllipticArc(CurvePoints& out, const HatchEdge& e, int16_t n) {
  const double ratio = e.radius;
  const double turn = e.counterClockwise ? 1.0 : -1.0;
  // The minor axis a quarter turn on from the major axis; a clockwise arc is
  // the counter-clockwise one reflected in the major axis.
  const double mx = e.x1, my = e.y1;
  const double nx = -my * ratio * turn, ny = mx * ratio * turn;
  const double sweepDegrees = arcSweep(e.startAngle, e.endAngle);
  const double p0 = ellipseParameter(e.startAngle * kRadiansPerDegree, ratio);
  double sweep = 0.0;
  if (sweepDegrees == 360.0) {
    sweep = kTwoPi;
  } else if (sweepDegrees > 0.0) {
    sweep = ellipseParameter((e.startAngle + sweepDegrees) * kRadiansPerDegree, ratio) - p0;
    if (sweep <= 0.0) sweep += kTwoPi;
  }
  for (int16_t i = 0; i <= n; ++i) {
    const double p = p0 + i * sweep / n;
    out.add(e.x + std::cos(p) * mx + std::sin(p) * nx, e.y + std::cos(p) * my + std::sin(p) * ny);
  }
}

}  // namespace

void addBulgeSegment(CurvePoints& out, double x0, double y0, double bulge, double x1, double y1,
                     int16_t n) {
  if (bulge != 0.0 && std::isfinite(bulge)) {
    const float xs[2] = {static_cast<float>(x0), static_cast<float>(x1)};
    const float ys[2] = {static_cast<float>(y0), static_cast<float>(y1)};
    float cx = 0.0f, cy = 0.0f, radius = 0.0f;
    bulgeArc(xs, ys, bulge, cx, cy, radius);
    if (radius > 0.0f) {
      // The bulge is the tangent of a quarter of the included angle; the arc
      // turns counter-clockwise for a positive one.
      const double a0 = std::atan2(y0 - cy, x0 - cx);
      const double sweep = 4.0 * std::atan(bulge);
      for (int16_t i = 1; i < n; ++i) {
        const double a = a0 + i * sweep / n;
        out.add(cx + radius * std::cos(a), cy + radius * std::sin(a));
      }
    }
  }
  out.add(x1, y1);
}

void addHatchEdge(CurvePoints& out, const HatchEdge& e, int16_t n) {
  switch (e.type) {
    case 1:
      out.add(e.x, e.y);
      out.add(e.x1, e.y1);
      break;
    case 2:
      addArc(out, e, n);
      break;
    case 3:
      addEllipticArc(out, e, n);
      break;
    default:
      break;
  }
}

}  // namespace tarnovex
