#include "entities/polyline_straight_segments.h"

#include <cmath>
#include <limits>

#include "app/conversion_context.h"
#include "entities/face_writer.h"
#include "entities/measured_pieces.h"
#include "entities/plane_geometry.h"
#include "orv/coordinates.h"

namespace tarnovex {

namespace {

// How far a cosine must lie from a limit's cosine for its angle to lie on
// that side of the limit's angle whatever the arc cosine's rounding: the arc
// cosine's slope is at least 1, so the angles then differ by more than a
// billionth of a radian (5.7e-8 degrees), some hundred thousand times what
// the arc cosine (within an ulp) and the product with 57.29577951 may move
// an angle of at most 180 degrees.
constexpr double kCosineBand = 1e-9;

// The side line of a straight slot: corners 2s and 2s+1 (start, end). False
// when both corners are one point (a segment without length): such a line
// has no direction, and a join with it would bend the neighbour's outline.
bool sideLine(const SegmentSlot& slot, int s, float xs[2], float ys[2]) {
  xs[0] = slot.cornerX[2 * s];
  xs[1] = slot.cornerX[2 * s + 1];
  ys[0] = slot.cornerY[2 * s];
  ys[1] = slot.cornerY[2 * s + 1];
  return xs[0] != xs[1] || ys[0] != ys[1];
}

// Two straight segments: both side lines must cross, and at each crossing the
// angle between the far ends must reach the limit; otherwise both keep square
// ends.
void mitreJoin(SegmentSlot& previous, SegmentSlot& current) {
  float jx[2];
  float jy[2];
  for (int s = 0; s < 2; ++s) {
    float xsA[2], ysA[2], xsB[2], ysB[2];
    if (!sideLine(previous, s, xsA, ysA) || !sideLine(current, s, xsB, ysB)) return;
    if (intersectLines(xsA, ysA, xsB, ysB, jx[s], jy[s]) == -1) return;
    const double q = cosineAtVertex(previous.cornerX[2 * s], previous.cornerY[2 * s], jx[s],
                                    jy[s], current.cornerX[2 * s + 1], current.cornerY[2 * s + 1]);
    if (angleBelow(kMitreLimit, q)) return;
  }
  for (int s = 0; s < 2; ++s) {
    previous.cornerX[2 * s + 1] = jx[s];
    previous.cornerY[2 * s + 1] = jy[s];
    current.cornerX[2 * s] = jx[s];
    current.cornerY[2 * s] = jy[s];
  }
}

}  // namespace

void joinOnRadius(SegmentSlot& straight, int end, const SegmentSlot& arc, float vx, float vy) {
  const double q =
      cosineAtVertex(arc.centerX, arc.centerY, vx, vy, straight.x[1 - end], straight.y[1 - end]);
  if (angleBelow(kRadialBelow, q) || !angleBelow(kRadialAbove, q)) return;
  cutAlongRadius(straight, end, arc.centerX, arc.centerY, vx, vy);
}

void cutAlongRadius(SegmentSlot& slot, int end, float centerX, float centerY, float vx, float vy) {
  const float radialX[2] = {centerX, vx};
  const float radialY[2] = {centerY, vy};
  for (int s = 0; s < 2; ++s) {
    float xsB[2], ysB[2];
    if (!sideLine(slot, s, xsB, ysB)) return;
    float x = 0.0f;
    float y = 0.0f;
    if (intersectLines(radialX, radialY, xsB, ysB, x, y) == -1) return;
    slot.cornerX[2 * s + end] = x;
    slot.cornerY[2 * s + end] = y;
  }
}

SideStep sideStep(double dx, double dy) {
  SideStep step;
  const double length = std::sqrt(dy * dy + dx * dx);
  // Two vertices at one place give no direction to step aside from.
  if (length != 0.0) {
    step.x = -dy / length;
    step.y = dx / length;
    step.any = true;
  }
  return step;
}

void sideOffset(const SideStep& step, double halfWidth, double& ox, double& oy) {
  ox = 0.0;
  oy = 0.0;
  if (step.any) {
    ox = step.x * halfWidth;
    oy = step.y * halfWidth;
  }
}

void sideOffset(double dx, double dy, double halfWidth, double& ox, double& oy) {
  sideOffset(sideStep(dx, dy), halfWidth, ox, oy);
}

void offsetCorners(double x, double y, const SideStep& step, double halfWidth, int16_t outX[2],
                   int16_t outY[2]) {
  double ox = 0.0;
  double oy = 0.0;
  sideOffset(step, halfWidth, ox, oy);
  // Truncated, not rounded: the outline's corners sit on whole ORV units
  // toward zero.
  outX[0] = truncateToInt16(x + ox);
  outY[0] = truncateToInt16(y + oy);
  outX[1] = truncateToInt16(x - ox);
  outY[1] = truncateToInt16(y - oy);
}

void offsetCorners(double x, double y, double dx, double dy, double halfWidth, int16_t outX[2],
                   int16_t outY[2]) {
  offsetCorners(x, y, sideStep(dx, dy), halfWidth, outX, outY);
}

bool nearlyRadial(int16_t degrees) {
  return (-14 < degrees && degrees < 14) || (166 < degrees && degrees < 196);
}

double pointDistance(double ax, double ay, double bx, double by) {
  const double dx = ax - bx;
  const double dy = ay - by;
  return std::sqrt(dx * dx + dy * dy);
}

double cosineAtVertex(double ax, double ay, double bx, double by, double cx, double cy) {
  const double d1 = pointDistance(ax, ay, bx, by);
  const double d2 = pointDistance(bx, by, cx, cy);
  const double d3 = pointDistance(cx, cy, ax, ay);
  // Only zero-length segments bring a point onto the vertex; such a corner has
  // no angle, and 0 (the angle of no cosine) keeps every join away from it.
  if (d1 == 0.0 || d2 == 0.0) return std::numeric_limits<double>::quiet_NaN();
  return (d1 * d1 + d2 * d2 - d3 * d3) / ((d1 * 2.0) * d2);
}

double angleAtVertex(double ax, double ay, double bx, double by, double cx, double cy) {
  return safeAcos(cosineAtVertex(ax, ay, bx, by, cx, cy)) * 57.29577951;
}

bool angleBelow(const AngleLimit& limit, double q) {
  // Outside -1..1 (or NaN) the angle is 0.
  if (!(q >= -1.0 && q <= 1.0)) return 0 < limit.degrees;
  // The angle falls as its cosine rises.
  if (q > limit.cosine + kCosineBand) return true;
  if (q < limit.cosine - kCosineBand) return false;
  return truncateToInt16(std::acos(q) * 57.29577951) < limit.degrees;
}

void emitStraightSegment(ConversionContext& ctx) {
  PolylineState& p = ctx.polyline;
  SegmentSlot& previous = p.previous;
  if (p.currentKind == SegmentKind::Straight) {
    mitreJoin(previous, p.current);
  } else if (p.currentKind == SegmentKind::Arc) {
    // The straight segment ends where the wide arc starts; the arc is not
    // touched here.
    joinOnRadius(previous, 1, p.current, p.current.x[0], p.current.y[0]);
  }
  if (p.closing == 1) return;
  const float xs[4] = {previous.cornerX[0], previous.cornerX[1], previous.cornerX[3],
                       previous.cornerX[2]};
  const float ys[4] = {previous.cornerY[0], previous.cornerY[1], previous.cornerY[3],
                       previous.cornerY[2]};
  // While measuring, drawQuad hands these corners to the measured box as
  // they are.
  if (ctx.run.passOverPolylines && measuredAsComputed(ctx) &&
      insideMeasured(ctx.measured, xs[0], ys[0]) && insideMeasured(ctx.measured, xs[1], ys[1]) &&
      insideMeasured(ctx.measured, xs[2], ys[2]) && insideMeasured(ctx.measured, xs[3], ys[3])) {
    return;
  }
  drawQuad(ctx, xs, ys, p.color, static_cast<double>(p.elevation),
           static_cast<double>(p.thickness));
}

}  // namespace tarnovex
