/*
 * Bounds single coordinates, and finds a middle corner by ordering the first two, then placing the
 * third.
 */
#include "orv/coordinates.h"

namespace tarnovex {

void clampCoordinate(float& v) {
  if (v < -12500.0f) v = -12500.0f;
  if (v > 12500.0f) v = 12500.0f;
}

int16_t medianCornerIndex(const float xs[3], const float ys[3]) {
  int16_t c[3];
  if (roundCoordinate(xs[0]) != roundCoordinate(xs[1])) {
    for (int i = 0; i < 3; ++i) c[i] = roundCoordinate(xs[i]);
  } else {
    for (int i = 0; i < 3; ++i) c[i] = roundCoordinate(ys[i]);
  }
  int16_t hi = 1;
  int16_t lo = 0;
  if (c[0] > c[1]) {
    hi = 0;
    lo = 1;
  }
  // With c = 5, 9, 7, hi is 1 and lo 0: 9 <= 7 fails, 5 <= 7 holds, giving 2.
  if (c[hi] <= c[2]) return hi;
  if (c[lo] <= c[2]) return 2;
  return lo;
}

}  // namespace tarnovex
