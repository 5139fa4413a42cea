#pragma once
// The curve of a spline given by its fit points alone: the cubic through
// every fit point, as CAD programs build it.

#include <vector>

#include "entities/bspline_curve.h"

namespace tarnovex {

// End tangents as written (groups 12 and 13), used only when both are given
// and neither has zero length.
struct FitTangents {
  bool haveStart = false, haveEnd = false;
  double startX = 0.0, startY = 0.0, startZ = 0.0;
  double endX = 0.0, endY = 0.0, endZ = 0.0;
};

// Fills `curve` with the C2 cubic through the fit points (repeated points
// taken once, points that are not finite left out), parametrised by chord length, with the given end tangents or,
// without them, the tangents estimated from five points at each end. The
// curve comes as Bezier pieces: a cubic B-spline whose inner knots are triple.
// Fewer than two distinct points leave the curve without points.
void interpolateFitPoints(const std::vector<ControlPoint>& fitPoints, const FitTangents& tangents,
                          BSplineCurve& curve);

}  // namespace tarnovex
