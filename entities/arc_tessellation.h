#pragma once
// Circles and arcs as circleSegments equal-angle edges through emitEdge.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// The single-precision cosines and sines of the last degree arc's angles:
// every CIRCLE (and every arc with the same angles) cuts the same angles, so
// they are computed once. Holds exactly what std::cos and std::sin give.
struct ArcAngleCache {
  double a0 = 0.0;
  double a1 = 0.0;
  int16_t segments = 0;
  bool valid = false;
  float cosines[37] = {};
  float sines[37] = {};
};

// Angles in degrees; angles[1] is raised by 360 in place when start >= end.
// Ends the chain with the zero-length edge (0,0)-(0,0). Returns the result of
// the last emitEdge call.
int16_t tessellateArcDegrees(ConversionContext& ctx, double cx, double cy, double radius,
                             float angles[2], int16_t color, int16_t lineType, double elevation,
                             double thickness);

// Angles in radians; angles[1] is raised by 6.2831853 in place when
// start >= end. The first and last points come from the given directions.
int16_t tessellateArcRadians(ConversionContext& ctx, double cx, double cy, double radius,
                             double angles[2], double cosStart, double sinStart, double cosEnd,
                             double sinEnd, int16_t color, int16_t lineType, double elevation,
                             double thickness);

}  // namespace tarnovex
