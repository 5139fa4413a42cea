/*
 * Computes line crossings in double from float points, by way of slope and intercept, and offers
 * guarded numeric helpers. intersectLines takes both lines from lineThrough, whose -1 marks a
 * vertical line, and handles that case apart because such a line has no slope.
 */
#include "entities/plane_geometry.h"

#include <cmath>

#include "orv/coordinates.h"

namespace tarnovex {

int16_t lineThrough(const float xs[2], const float ys[2], double& slope, double& intercept) {
  const float dx = static_cast<float>(static_cast<double>(xs[0]) - xs[1]);
  // Tests the rounded difference that is also the divisor below, so the division never meets zero.
  if (dx == 0.0f) return -1;
  slope = (static_cast<double>(ys[0]) - ys[1]) / dx;
  intercept = static_cast<double>(xs[0]) * -slope + ys[0];
  return 1;
}

int16_t intersectLines(const float xsA[2], const float ysA[2], const float xsB[2],
                       const float ysB[2], float& x, float& y) {
  double mA = 0.0, cA = 0.0, mB = 0.0, cB = 0.0;
  const bool verticalA = lineThrough(xsA, ysA, mA, cA) == -1;
  const bool verticalB = lineThrough(xsB, ysB, mB, cB) == -1;
  if (verticalA && verticalB) return -1;
  if (verticalA) {
    x = xsA[0];
    y = static_cast<float>(static_cast<double>(x) * mB + cB);
  } else if (verticalB) {
    x = xsB[0];
    y = static_cast<float>(static_cast<double>(x) * mA + cA);
  } else {
    if (mA == mB) return -1;
    // For y = 2x + 1 and y = -x + 4: x = -(1 - 4) / (2 + 1) = 1, then y = 3.
    x = static_cast<float>(-(cA - cB) / (mA - mB));
    y = static_cast<float>(static_cast<double>(x) * mA + cA);
  }
  if (!inCoordinateRange(x) || !inCoordinateRange(y)) return -1;
  return 1;
}

float nearerValue(double reference, double first, double second) {
  // If either distance is NaN the comparison fails and the first candidate is returned.
  return static_cast<float>(std::fabs(reference - second) <= std::fabs(reference - first) ? second
                                                                                          : first);
}

double safeAcos(double v) { return (v >= -1.0 && v <= 1.0) ? std::acos(v) : 0.0; }

double safeSqrt(double v) { return v >= 0.0 ? std::sqrt(v) : 0.0; }

}  // namespace tarnovex
