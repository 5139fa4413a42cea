/*
 * Decides which pieces need not be drawn while the drawing is measured. measuredAsComputed settles
 * whether the shortcut applies outside block instances; the other functions compare points, a
 * reach around a centre or a transformed box with the measured box. All of them end in
 * insideMeasured, so a point on the border counts as outside.
 */
#include "entities/measured_pieces.h"

#include <cmath>

#include "app/conversion_context.h"
#include "entities/block_transform.h"

namespace tarnovex {

bool measuredAsComputed(const ConversionContext& ctx) {
  return ctx.measuring && ctx.transform.insideBlock == 0 && !ctx.plane.tilted &&
         !ctx.transform.spatial;
}

bool insideMeasured(const ExtentBox& box, float x, float y) {
  return x > box.minX && x < box.maxX && y > box.minY && y < box.maxY;
}

bool reachInsideMeasured(const ExtentBox& box, double centerX, double centerY, double reach) {
  const double r = std::fabs(reach);
  return insideMeasured(box, static_cast<float>(centerX - r), static_cast<float>(centerY - r)) &&
         insideMeasured(box, static_cast<float>(centerX + r), static_cast<float>(centerY + r));
}

bool carriedCornersInsideMeasured(const InsertTransform& t, float minX, float minY, float maxX,
                                  float maxY, const ExtentBox& box) {
  updateRotation(t);
  const PointTerms m = pointTerms(t);
  const float xs[2] = {minX, maxX};
  const float ys[2] = {minY, maxY};
  // Bit 0 of i picks x and bit 1 picks y: i = 2 is the corner (minX, maxY).
  for (int i = 0; i < 4; ++i) {
    float x = xs[i & 1];
    float y = ys[i >> 1];
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    transformPoint(m, x, y);
    if (!std::isfinite(x) || !std::isfinite(y) || !insideMeasured(box, x, y)) return false;
  }
  return true;
}

}  // namespace tarnovex
