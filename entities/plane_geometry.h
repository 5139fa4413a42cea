#pragma once
// Straight lines in the drawing plane, each given by two points.

#include <cstdint>

namespace tarnovex {

// Slope and intercept of y = slope * x + intercept through the two points;
// -1 (outputs untouched) when the line is vertical.
int16_t lineThrough(const float xs[2], const float ys[2], double& slope, double& intercept);

// The crossing of line A and line B: 1, or -1 when both are vertical, they
// are parallel (outputs untouched) or the crossing lies outside the ORV range
// (outputs already written).
int16_t intersectLines(const float xsA[2], const float ysA[2], const float xsB[2],
                       const float ysB[2], float& x, float& y);

// Of two candidates the one nearer to `reference`; the second on a tie.
float nearerValue(double reference, double first, double second);

// Arc cosine that gives 0 outside -1..1 (and for NaN); square root that gives
// 0 for negative numbers and NaN.
double safeAcos(double v);
double safeSqrt(double v);

}  // namespace tarnovex
