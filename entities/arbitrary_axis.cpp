/*
 * Builds the axes of an entity's object coordinates from its extrusion direction and carries
 * points through them into drawing coordinates. entityPlane finds the axes, originShift the offset
 * that goes with them, and inPlane applies both. PlaneScope puts a plane into ctx.plane and its
 * destructor puts the former one back, so nested scopes have to end in reverse order.
 */
#include "entities/arbitrary_axis.h"

#include <cmath>

#include "app/conversion_context.h"

namespace tarnovex {

namespace {

// Directions within this of the z axis (in x and y) are the z axis, as the
// mirrored plane is taken (writers give unit vectors with a few rounding digits).
constexpr double kAlongZ = 1e-9;
// The arbitrary-axis rule's bound: the drawing's y axis serves below it.
constexpr double kNearZ = 1.0 / 64.0;

void cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void normalise(double v[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int i = 0; i < 3; ++i) v[i] /= length;
}

}  // namespace

EntityPlane entityPlane(double x, double y, double z) {
  EntityPlane plane;
  const double length = std::sqrt(x * x + y * y + z * z);
  // The negated comparison also catches a length that is not a number. Such a direction keeps the
  // default axes, and the divisions below get a positive, finite divisor.
  if (!(length > 0.0) || !std::isfinite(length)) return plane;
  if (std::fabs(x) < kAlongZ && std::fabs(y) < kAlongZ) return plane;
  plane.tilted = true;
  plane.az[0] = x / length;
  plane.az[1] = y / length;
  plane.az[2] = z / length;
  const double worldY[3] = {0.0, 1.0, 0.0};
  const double worldZ[3] = {0.0, 0.0, 1.0};
  const bool nearZ = std::fabs(plane.az[0]) < kNearZ && std::fabs(plane.az[1]) < kNearZ;
  // Near the z axis a cross product with worldZ would almost vanish, hence worldY there. For the
  // direction (1, 0, 0) worldZ serves: ax becomes (0, 1, 0) and ay (0, 0, 1).
  cross(nearZ ? worldY : worldZ, plane.az, plane.ax);
  normalise(plane.ax);
  cross(plane.az, plane.ax, plane.ay);
  normalise(plane.ay);
  return plane;
}

EntityPlane entityPlane(const EntityState& e) {
  return entityPlane(e.extrusionX, e.extrusionY, e.extrusionZ);
}

SpatialPoint inPlane(const EntityPlane& p, double x, double y, double z) {
  return {static_cast<float>(x * p.ax[0] + y * p.ay[0] + z * p.az[0] + p.shift[0]),
          static_cast<float>(x * p.ax[1] + y * p.ay[1] + z * p.az[1] + p.shift[1]),
          static_cast<float>(x * p.ax[2] + y * p.ay[2] + z * p.az[2] + p.shift[2])};
}

void originShift(const ConversionContext& ctx, const EntityPlane& p, double out[3]) {
  out[0] = out[1] = out[2] = 0.0;
  if (!p.tilted || ctx.transform.insideBlock != 0) return;
  const double factor = ctx.scale.unitFactor;
  const double ox = ctx.scale.originX * factor;
  const double oy = ctx.scale.originY * factor;
  if (ox == 0.0 && oy == 0.0) return;
  // With ax = (0, 1, 0), ay = (0, 0, 1) and a scaled origin of (10, 0) this gives (0, 10, 0), and
  // the subtraction below makes it (-10, 10, 0).
  for (int i = 0; i < 3; ++i) out[i] = ox * p.ax[i] + oy * p.ay[i];
  out[0] -= ox;
  out[1] -= oy;
}

PlaneScope::PlaneScope(ConversionContext& ctx) : ctx_(ctx), saved_(ctx.plane) {
  if (!ctx.run.modern) return;
  ctx.plane = entityPlane(ctx.entity);
  // originShift reads only the axes and the tilted flag, so it may write into the shift of the
  // same plane.
  originShift(ctx, ctx.plane, ctx.plane.shift);
}

EntityPlane sweptPlane(const EntityState& e, double height) {
  const EntityPlane tilted = entityPlane(e);
  EntityPlane plane;
  plane.tilted = tilted.tilted;
  // Only az is taken over: ax and ay keep their defaults, so these three axes need not be
  // perpendicular.
  for (int i = 0; i < 3; ++i) plane.az[i] = tilted.az[i];
  plane.shift[2] = height;
  return plane;
}

PlaneScope::PlaneScope(ConversionContext& ctx, const EntityPlane& plane) : ctx_(ctx), saved_(ctx.plane) {
  ctx.plane = plane;
}

PlaneScope::~PlaneScope() { ctx_.plane = saved_; }

}  // namespace tarnovex
