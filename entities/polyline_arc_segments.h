#pragma once
// Bulge arc segments of a polyline: centre and radius from the bulge, thin
// arcs through the arc tessellator, wide arcs as ring pieces through drawQuad,
// and the joins at their end vertex.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Centre and radius of the arc from (xs[0], ys[0]) to (xs[1], ys[1]) whose
// bulge is the tangent of a quarter of its included angle (positive:
// counter-clockwise). -1 with nothing set for bulge 0. Two vertices at one
// place have no chord: the centre is then the start vertex and the radius 0.
int16_t bulgeArc(const float xs[2], const float ys[2], double bulge, float& centerX,
                 float& centerY, float& radius);

// Joins the end of the `previous` (arc) slot to the start of `current` by the
// kind of `current`, then writes `previous` unless the closed polyline's first
// two vertices are still being read. Leaves arcFollowsArc 0.
void emitArcSegment(ConversionContext& ctx);

// Writes one arc segment: radius 0 draws nothing; widths both 0 give a thin
// arc of circleSegments edges, otherwise ring pieces with the half width
// changing from widths[0] to widths[1]. While arcFollowsArc is set, a wide arc
// ends on the line from the shared vertex to the centre of the `current` arc.
void drawArcSegment(ConversionContext& ctx, const float xs[2], const float ys[2],
                    double centerX, double centerY, double radius, double bulge,
                    const float widths[2], int16_t color, int16_t lineType, double elevation,
                    double thickness);

// The two roots of a*x*x + b*x + c = 0 (root[0] with +sqrt); a negative
// discriminant counts as 0.
void quadraticRoots(double a, double b, double c, float roots[2]);

}  // namespace tarnovex
