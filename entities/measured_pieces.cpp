#include "entities/measured_pieces.h"

#include <cmath>

#include "app/conversion_context.h"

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

}  // namespace tarnovex
