#pragma once
// The edges of a HATCH boundary path as points along a chain: polyline
// segments with their bulges, lines, circular and elliptic arcs. Coordinates
// are ORV units in the hatch's plane.

#include <cstdint>

namespace tarnovex {

class CurvePoints;

// A line, circular arc or elliptic arc edge as its groups give it, with the
// defaults of a missing group.
struct HatchEdge {
  int16_t type = 0;                 // group 72: 1 line, 2 arc, 3 elliptic arc, 4 spline
  double x = 0.0, y = 0.0;          // groups 10, 20: start or centre
  double x1 = 1.0, y1 = 0.0;        // groups 11, 21: end or major axis end (relative)
  double radius = 1.0;              // group 40: radius or axis ratio
  double startAngle = 0.0;          // group 50, degrees
  double endAngle = 360.0;          // group 51, degrees
  bool counterClockwise = true;     // group 73
};

// From the start vertex (already on the chain) to (x1, y1): straight for
// bulge 0, else the bulge arc (its centre and radius as a polyline's) in
// circleSegments equal steps, ending on the vertex exactly.
void addBulgeSegment(CurvePoints& out, double x0, double y0, double bulge, double x1, double y1,
                     int16_t circleSegments);

// The points of a line, arc or elliptic arc edge, its start included. Arcs
// and elliptic arcs take circleSegments equal steps of angle or parameter
// over their sweep; a clockwise one (group 73 0) stores its angles measured
// clockwise, and runs that way.
void addHatchEdge(CurvePoints& out, const HatchEdge& edge, int16_t circleSegments);

}  // namespace tarnovex
