#include "entities/polyline_arc_segments.h"

#include <cmath>

#include "app/conversion_context.h"
#include "entities/arc_tessellation.h"
#include "entities/face_writer.h"
#include "entities/measured_pieces.h"
#include "entities/plane_geometry.h"
#include "entities/polyline_straight_segments.h"
#include "orv/coordinates.h"

namespace tarnovex {

namespace {

constexpr double kPi = 3.14159265;
constexpr double kTwoPi = 6.2831853;
// The wide arc's step is cut from 2 pi as a float.
constexpr double kTwoPiFloat = 6.2831854820251465;

struct PointPair {
  float outerX = 0.0f, outerY = 0.0f;
  float innerX = 0.0f, innerY = 0.0f;
};

// The angle of a vertex around the centre, 0 .. 2 pi, from the arc cosine of
// its x offset alone.
double vertexAngle(double x, double y, double centerX, double centerY, double radius) {
  double angle = safeAcos((x - centerX) / radius);
  if (angle == 0.0 && x < centerX) angle = kPi;
  if (y < centerY) angle = kTwoPi - angle;
  return angle;
}

// The outline points at radius +/- half width along the unit direction (ux, uy).
PointPair pairAlong(double ux, double uy, double halfWidth, double centerX, double centerY,
                    double radius) {
  PointPair p;
  p.outerX = static_cast<float>(ux * (halfWidth + radius) + centerX);
  p.outerY = static_cast<float>(uy * (halfWidth + radius) + centerY);
  p.innerX = static_cast<float>((radius - halfWidth) * ux + centerX);
  p.innerY = static_cast<float>(uy * (radius - halfWidth) + centerY);
  return p;
}

// Where the line from the shared vertex V to the next arc's centre K2 crosses
// this arc's outer and inner circles, each time the crossing nearer to V.
PointPair arcJoinPoints(const SegmentSlot& next, double centerX, double centerY, double radius,
                        double halfWidth) {
  const float vx = next.x[0];
  const float vy = next.y[0];
  const float xs[2] = {vx, next.centerX};
  const float ys[2] = {vy, next.centerY};
  const double radii[2] = {halfWidth + radius, radius - halfWidth};
  float px[2];
  float py[2];
  double m = 0.0;
  double k = 0.0;
  if (lineThrough(xs, ys, m, k) == 1) {
    const double a = m * m + 1.0;
    const double b = ((m * 2.0) * k + centerX * -2.0) - (m * 2.0) * centerY;
    const double c = k * k + (centerY * centerY + (centerX * centerX - (k * 2.0) * centerY));
    for (int i = 0; i < 2; ++i) {
      float roots[2];
      quadraticRoots(a, b, c - radii[i] * radii[i], roots);
      px[i] = nearerValue(vx, roots[0], roots[1]);
      py[i] = static_cast<float>(static_cast<double>(px[i]) * m + k);
    }
  } else {
    const double d = (vx - centerX) * (vx - centerX);
    for (int i = 0; i < 2; ++i) {
      const double s = safeSqrt(radii[i] * radii[i] - d);
      px[i] = vx;
      py[i] = nearerValue(vy, centerY + s, centerY - s);
    }
  }
  PointPair p;
  p.outerX = px[0];
  p.outerY = py[0];
  p.innerX = px[1];
  p.innerY = py[1];
  return p;
}

bool pairInsideMeasured(const ExtentBox& box, const PointPair& p) {
  return insideMeasured(box, p.outerX, p.outerY) && insideMeasured(box, p.innerX, p.innerY);
}

// The ring pieces of a wide arc between its end pairs `from` and `to`: the
// steps taken as drawArcSegment takes them, without their cosines and sines.
// Each point between the ends is pairAlong of a float cosine and sine at
// halfWidth + radius or radius - halfWidth, so the larger magnitude of those
// over the steps bounds them all.
bool ringInsideMeasured(const ExtentBox& box, const PointPair& from, const PointPair& to,
                        double angleFrom, double angleTo, double step, float halfWidth,
                        float widthStep, double centerX, double centerY, double radius) {
  if (!pairInsideMeasured(box, from) || !pairInsideMeasured(box, to)) return false;
  bool between = false;
  double reach = 0.0;
  while (angleTo - step > angleFrom) {
    between = true;
    angleFrom += step;
    halfWidth += widthStep;
    const double outer = std::fabs(halfWidth + radius);
    const double inner = std::fabs(radius - halfWidth);
    // Written so that a value that is not a number is kept.
    if (!(outer <= reach)) reach = outer;
    if (!(inner <= reach)) reach = inner;
  }
  return !between || reachInsideMeasured(box, centerX, centerY, reach);
}

// One ring piece between two radial pairs, in outline order.
void drawPiece(ConversionContext& ctx, const PointPair& from, const PointPair& to,
               int16_t color, double elevation, double thickness) {
  const float xs[4] = {from.outerX, to.outerX, to.innerX, from.innerX};
  const float ys[4] = {from.outerY, to.outerY, to.innerY, from.innerY};
  drawQuad(ctx, xs, ys, color, elevation, thickness);
}

}  // namespace

int16_t bulgeArc(const float xs[2], const float ys[2], double bulge, float& centerX,
                 float& centerY, float& radius) {
  if (bulge == 0.0) return -1;
  const double x0 = xs[0], x1 = xs[1], y0 = ys[0], y1 = ys[1];
  const float mx = static_cast<float>((x0 + x1) / 2.0);
  const float my = static_cast<float>((y0 + y1) / 2.0);
  double dx = x1 - x0;
  double dy = y1 - y0;
  const double chord = std::sqrt(dx * dx + dy * dy);
  // Two vertices at one place: no chord to bend. A radius of 0 makes the
  // segment draw nothing and keeps every join away from it.
  if (chord == 0.0) {
    centerX = xs[0];
    centerY = ys[0];
    radius = 0.0f;
    return 1;
  }
  const float b = static_cast<float>(std::fabs(bulge));
  if (bulge < 0.0) {
    dx = -dx;
    dy = -dy;
  }
  const double theta = std::atan(static_cast<double>(b)) * 4.0;
  const double h = (kPi - theta) / 2.0;
  const float cosH = static_cast<float>(std::cos(h));
  float r = static_cast<float>(static_cast<double>(static_cast<float>(chord)) / 2.0 /
                               static_cast<double>(cosH));
  if (r < 0.0f) r = -r;
  const float ux = static_cast<float>(dx / chord);
  const float uy = static_cast<float>(dy / chord);
  const double sinH = std::sin(h);
  const double rr = r;
  centerX = static_cast<float>(mx + sinH * (rr * (static_cast<double>(uy) * -1.0)));
  centerY = static_cast<float>(my + sinH * (static_cast<double>(ux) * rr));
  radius = r;
  return 1;
}

void quadraticRoots(double a, double b, double c, float roots[2]) {
  const double root = safeSqrt(b * b - (a * 4.0) * c);
  roots[0] = static_cast<float>((root + (-b)) / (a * 2.0));
  roots[1] = static_cast<float>(((-b) - root) / (a * 2.0));
}

void drawArcSegment(ConversionContext& ctx, const float xs[2], const float ys[2],
                    double centerX, double centerY, double radius, double bulge,
                    const float widths[2], int16_t color, int16_t lineType, double elevation,
                    double thickness) {
  // An arc without a chord has no circle to lie on.
  if (radius == 0.0) return;
  double angle[2];
  for (int i = 0; i < 2; ++i) angle[i] = vertexAngle(xs[i], ys[i], centerX, centerY, radius);
  if (bulge > 0.0 && angle[0] > angle[1]) angle[1] += kTwoPi;
  if (bulge < 0.0 && angle[0] < angle[1]) angle[1] -= kTwoPi;
  if (angle[0] == angle[1]) return;

  // From here the arc runs counter-clockwise from angle[0] to angle[1]; a
  // clockwise arc is drawn from its end vertex, its widths swapped with it.
  int first = 0;
  if (angle[0] > angle[1]) {
    const double t = angle[0];
    angle[0] = angle[1];
    angle[1] = t;
    first = 1;
  }
  const int last = 1 - first;
  float halfWidth[2] = {static_cast<float>(widths[first] / 2.0),
                        static_cast<float>(widths[last] / 2.0)};
  const float u0x = static_cast<float>((xs[first] - centerX) / radius);
  const float u0y = static_cast<float>((ys[first] - centerY) / radius);
  const float u1x = static_cast<float>((xs[last] - centerX) / radius);
  const float u1y = static_cast<float>((ys[last] - centerY) / radius);

  if (widths[0] == 0.0f && widths[1] == 0.0f) {
    // The ends are the centre plus the radius times the unit vectors (in
    // either order); the points between them lie within the radius.
    if (ctx.run.passOverPolylines && measuredAsComputed(ctx) &&
        insideMeasured(ctx.measured, static_cast<float>(centerX + radius * u0x),
                       static_cast<float>(centerY + radius * u0y)) &&
        insideMeasured(ctx.measured, static_cast<float>(centerX + radius * u1x),
                       static_cast<float>(centerY + radius * u1y)) &&
        reachInsideMeasured(ctx.measured, centerX, centerY, radius)) {
      return;
    }
    tessellateArcRadians(ctx, centerX, centerY, radius, angle, u0x, u0y, u1x, u1y, color,
                         lineType, elevation, thickness);
    return;
  }

  const double step = kTwoPiFloat / ctx.run.circleSegments;
  // One more than the whole steps: an exact multiple of the step spreads the
  // width over one piece too many, and the last piece makes up the rest.
  const int32_t pieces =
      static_cast<int32_t>(truncateToInt16((angle[1] - angle[0]) / step)) + 1;
  const float widthStep =
      static_cast<float>((halfWidth[1] - halfWidth[0]) / static_cast<double>(pieces));

  const int16_t followsArc = ctx.polyline.arcFollowsArc;
  PointPair join;
  if (followsArc == 1) {
    join = arcJoinPoints(ctx.polyline.current, centerX, centerY, radius, widths[1] / 2.0);
  }

  PointPair pair = (followsArc == 1 && bulge < 0.0)
                       ? join
                       : pairAlong(u0x, u0y, halfWidth[0], centerX, centerY, radius);
  const PointPair end = (followsArc == 1 && bulge > 0.0)
                            ? join
                            : pairAlong(u1x, u1y, halfWidth[1], centerX, centerY, radius);
  if (ctx.run.passOverPolylines && measuredAsComputed(ctx) &&
      ringInsideMeasured(ctx.measured, pair, end, angle[0], angle[1], step, halfWidth[0],
                         widthStep, centerX, centerY, radius)) {
    return;
  }
  while (angle[1] - step > angle[0]) {
    angle[0] += step;
    halfWidth[0] += widthStep;
    const float ca = static_cast<float>(std::cos(angle[0]));
    const float sa = static_cast<float>(std::sin(angle[0]));
    const PointPair next = pairAlong(ca, sa, halfWidth[0], centerX, centerY, radius);
    drawPiece(ctx, pair, next, color, elevation, thickness);
    pair = next;
  }
  drawPiece(ctx, pair, end, color, elevation, thickness);
}

void emitArcSegment(ConversionContext& ctx) {
  PolylineState& p = ctx.polyline;
  const SegmentSlot& previous = p.previous;
  if (p.currentKind == SegmentKind::Straight) {
    // The straight segment starts where the wide arc ends.
    joinOnRadius(p.current, 0, previous, previous.x[1], previous.y[1]);
  } else if (p.currentKind == SegmentKind::Arc && p.current.radius != 0.0f) {
    // A next arc without a chord has its centre on the shared vertex: the
    // join line would have no direction, so this arc ends on its own radius.
    p.arcFollowsArc = 1;
  }
  if (p.closing == 1) {
    p.arcFollowsArc = 0;
    return;
  }
  drawArcSegment(ctx, previous.x, previous.y, previous.centerX, previous.centerY,
                 previous.radius, previous.bulge, previous.width, p.color, p.lineType,
                 p.elevation, p.thickness);
  p.arcFollowsArc = 0;
}

}  // namespace tarnovex
