#include "orv/drawing_origin.h"

#include <cmath>

#include "app/conversion_context.h"
#include "orv/drawing_scale.h"

namespace tarnovex {

namespace {

// How far from the origin, in half-sides of its extents, a drawing may lie
// and still be drawn in the drawing's own coordinates.
constexpr double kFarFromOrigin = 4.0;

// The axis as the rule takes it: 0 to 0 when it took no value.
void axisOf(float min, float max, float& low, float& high) {
  if (min <= max) {
    low = min;
    high = max;
  } else {
    low = high = 0.0f;
  }
}

// The origin as coordinates take it: none inside a block definition.
double originX(const ConversionContext& ctx) {
  return ctx.transform.insideBlock != 0 ? 0.0 : ctx.scale.originX;
}
double originY(const ConversionContext& ctx) {
  return ctx.transform.insideBlock != 0 ? 0.0 : ctx.scale.originY;
}

// The extent a scale is chosen from must hold the heights too.
float atLeastHeights(float m, const ExtentBox& box) { return box.maxHeight > m ? box.maxHeight : m; }

}  // namespace

void ExtentBox::take(float x, float y) {
  // Neither value compared is NaN, so a comparison picks what fmin and fmax
  // pick (of two equal values the one taken now), without their calls: the
  // measuring pass takes every point of the drawing.
  if (std::isfinite(x)) {
    minX = minX < x ? minX : x;
    maxX = maxX > x ? maxX : x;
  }
  if (std::isfinite(y)) {
    minY = minY < y ? minY : y;
    maxY = maxY > y ? maxY : y;
  }
}

void ExtentBox::takeHeight(float z) {
  if (std::isfinite(z)) maxHeight = std::fmax(maxHeight, std::fabs(z));
}

void ExtentBox::merge(const ExtentBox& later) {
  // Each value is a point's or the empty box's infinity, never NaN: the rule
  // of take gives the value the last of the equal ones would have left.
  minX = minX < later.minX ? minX : later.minX;
  maxX = maxX > later.maxX ? maxX : later.maxX;
  minY = minY < later.minY ? minY : later.minY;
  maxY = maxY > later.maxY ? maxY : later.maxY;
  // Magnitudes: never -0.
  maxHeight = std::fmax(maxHeight, later.maxHeight);
}

float placeDrawing(DrawingScale& scale, const ExtentBox& box) {
  float values[4];  // minimum x, minimum y, maximum x, maximum y
  axisOf(box.minX, box.maxX, values[0], values[2]);
  axisOf(box.minY, box.maxY, values[1], values[3]);
  scale.originX = 0.0;
  scale.originY = 0.0;
  const float m = largestMagnitude(values);
  // Differences and halves of floats are exact in double precision, so the
  // boundary (exactly 4 half-sides) is decided exactly.
  const double halfSide = std::fmax(static_cast<double>(values[2]) - values[0],
                                    static_cast<double>(values[3]) - values[1]) / 2.0;
  if (!(static_cast<double>(m) > kFarFromOrigin * halfSide)) return atLeastHeights(m, box);
  scale.originX = (static_cast<double>(values[0]) + values[2]) / 2.0;
  scale.originY = (static_cast<double>(values[1]) + values[3]) / 2.0;
  const float moved[4] = {static_cast<float>(values[0] - scale.originX),
                          static_cast<float>(values[1] - scale.originY),
                          static_cast<float>(values[2] - scale.originX),
                          static_cast<float>(values[3] - scale.originY)};
  return atLeastHeights(largestMagnitude(moved), box);
}

double placedX(const ConversionContext& ctx, double value, bool mirrored) {
  const double factor = ctx.scale.unitFactor;
  const double origin = originX(ctx);
  if (origin == 0.0) return value * factor;
  return (mirrored ? value + origin : value - origin) * factor;
}

double placedY(const ConversionContext& ctx, double value) {
  const double factor = ctx.scale.unitFactor;
  const double origin = originY(ctx);
  if (origin == 0.0) return value * factor;
  return (value - origin) * factor;
}

float drawingX(const ConversionContext& ctx, double value, bool mirrored) {
  return static_cast<float>(placedX(ctx, value, mirrored));
}

float drawingY(const ConversionContext& ctx, double value) {
  return static_cast<float>(placedY(ctx, value));
}

}  // namespace tarnovex
