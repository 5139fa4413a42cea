#pragma once
// ORV coordinates: 16-bit integers within -12500..12500, and the guarded
// conversions that produce them.

#include <cmath>
#include <cstdint>

namespace tarnovex {

constexpr double kCoordinateLimit = 12500.0;

// Truncates toward zero, saturating at +/-32767; NaN gives 0.
inline int16_t truncateToInt16(double v) {
  // Most values lie strictly inside: two comparisons, which NaN fails.
  if (v > -32767.0 && v < 32767.0) return static_cast<int16_t>(v);
  if (v >= 32767.0) return 32767;
  if (v <= -32767.0) return -32767;
  return 0;
}
// Rounds half away from zero, saturating at +/-32767; NaN gives 0.
inline int16_t roundCoordinate(double v) {
  return v > 0 ? truncateToInt16(v + 0.5) : truncateToInt16(v - 0.5);
}
// 1 when -12500 <= v <= 12500, else 0 (NaN is outside).
inline int16_t inCoordinateRange(double v) {
  return (v >= -kCoordinateLimit && v <= kCoordinateLimit) ? 1 : 0;
}
// inCoordinateRange of a float, in one comparison of its magnitude (NaN is
// outside): the edge writer tests seven values at every edge.
inline bool inCoordinateRangeFloat(float v) {
  return std::fabs(v) <= static_cast<float>(kCoordinateLimit);
}
// roundCoordinate of a float that inCoordinateRangeFloat accepts, or of one
// within twice the range: such a value is neither NaN nor saturates, so it
// is rounded without those tests.
inline int16_t roundInCoordinateRange(float v) {
  // d + 0.5 for d > 0, d - 0.5 (the same sum as d + -0.5) otherwise; at
  // either zero both give 0 after truncation. Without a branch on the sign.
  const double d = v;
  return static_cast<int16_t>(static_cast<int32_t>(d + std::copysign(0.5, d)));
}
// Clamps v to -12500..12500 in place (NaN is left as it is).
void clampCoordinate(float& v);
// Which of three corners (0, 1 or 2) lies in the middle along their line,
// judged on the rounded x values, or on the y values when the first two x agree.
int16_t medianCornerIndex(const float xs[3], const float ys[3]);

}  // namespace tarnovex
