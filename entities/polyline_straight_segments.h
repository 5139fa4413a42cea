#pragma once
// Straight polyline segments: their outline corners, the joins at their end
// vertex and the angle measure the joins are judged by.

#include <cstdint>

#include "entities/polyline_state.h"

namespace tarnovex {

struct ConversionContext;

// The two points half a width to the left (out[0]) and to the right (out[1])
// of the vertex (x, y), across the direction (dx, dy), each coordinate
// truncated toward zero to int16 (saturated). A direction of length 0 has no
// side: both points are then the vertex itself.
void offsetCorners(double x, double y, double dx, double dy, double halfWidth, int16_t outX[2],
                   int16_t outY[2]);

// The distance between two points.
double pointDistance(double ax, double ay, double bx, double by);

// The angle at B between the directions to A and to C, in degrees (0..180),
// by the law of cosines. 0 when A or C coincides with B, and when rounding
// puts the cosine outside -1..1.
double angleAtVertex(double ax, double ay, double bx, double by, double cx, double cy);

// The cosine of that angle by the law of cosines, whose arc cosine
// angleAtVertex takes; NaN when A or C coincides with B.
double cosineAtVertex(double ax, double ay, double bx, double by, double cx, double cy);

// A whole number of degrees (1..179) that joins compare angles with, and the
// cosine of that angle as angleAtVertex measures degrees (radians times
// 57.29577951).
struct AngleLimit {
  int16_t degrees;
  double cosine;
};

// The sharpest corner, in whole degrees, that a mitre is still made for.
inline constexpr AngleLimit kMitreLimit = {29, 0.874619707126195};
// A straight segment that meets an arc's radius at fewer whole degrees than
// the first, or more than the second less one, runs almost along it
// (nearlyRadial, for the angles 0..179 angleAtVertex gives).
inline constexpr AngleLimit kRadialBelow = {14, 0.9702957262728165};
inline constexpr AngleLimit kRadialAbove = {167, -0.9743700648205078};

// Whether the angle of the cosine `q` (cosineAtVertex), in degrees as
// angleAtVertex gives it and truncated to whole degrees (truncateToInt16),
// lies below the limit: the same answer, without the arc cosine where `q`
// lies clearly to one side of the limit's cosine.
bool angleBelow(const AngleLimit& limit, double q);

// True for an angle (whole degrees, between a straight segment and an arc's
// radius at their shared vertex) at which the segment runs almost along the
// radius: no cut along the radius is made then.
bool nearlyRadial(int16_t degrees);

// The step from a vertex to its left side, half the width `halfWidth` across
// the direction (dx, dy); (0, 0) when the direction has no length.
void sideOffset(double dx, double dy, double halfWidth, double& ox, double& oy);

// The unit step across a direction (dx, dy) to its left, (-dy, dx) over the
// direction's length, found once for both ends of a segment; `any` false
// when the direction has no length.
struct SideStep {
  double x = 0.0;
  double y = 0.0;
  bool any = false;
};
SideStep sideStep(double dx, double dy);
// sideOffset of the direction whose step is `step`.
void sideOffset(const SideStep& step, double halfWidth, double& ox, double& oy);
// offsetCorners of the direction whose step is `step`.
void offsetCorners(double x, double y, const SideStep& step, double halfWidth, int16_t outX[2],
                   int16_t outY[2]);

// Moves the corners of a straight slot at one of its ends (`end` 0: the start
// corners, 1: the end corners) onto the line from an arc's centre through the
// shared vertex, the left side first; a side without length, or one that does
// not cross, stops the cut (a side already moved stays moved).
void cutAlongRadius(SegmentSlot& slot, int end, float centerX, float centerY, float vx, float vy);

// A straight slot meeting an arc at the vertex (vx, vy) at its end `end`:
// that end is cut along the arc's radius through the vertex, unless the
// segment runs nearly along that radius already.
void joinOnRadius(SegmentSlot& straight, int end, const SegmentSlot& arc, float vx, float vy);

// Joins the end of the `previous` (straight) slot to the start of `current`
// by the kind of `current` (a mitre for a straight segment, a cut along the
// radius for an arc), then writes `previous` through drawQuad unless the
// closed polyline's first two vertices are still being read.
void emitStraightSegment(ConversionContext& ctx);

}  // namespace tarnovex
