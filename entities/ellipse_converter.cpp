#include "entities/ellipse_converter.h"

#include <cmath>

#include "app/conversion_context.h"
#include "entities/arbitrary_axis.h"
#include "entities/entity_reader.h"
#include "entities/spatial_chain.h"
#include "entities/plane_mirror.h"
#include "orv/edge_records.h"

namespace tarnovex {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// An ELLIPSE whose extrusion is tilted: centre and major axis are drawing
// coordinates in space; the minor axis is the extrusion direction crossed
// with the major axis, times the ratio. One chain of -C equal parameter steps.
int16_t drawTiltedEllipse(ConversionContext& ctx, const EntityPlane& plane) {
  const EntityState& e = ctx.entity;
  const double c[3] = {e.pointX[0], e.pointY[0], e.pointZ[0]};
  const double m[3] = {e.pointX[1], e.pointY[1], e.pointZ[1]};
  const double* n = plane.az;
  const double minor[3] = {(n[1] * m[2] - n[2] * m[1]) * e.ellipseRatio,
                           (n[2] * m[0] - n[0] * m[2]) * e.ellipseRatio,
                           (n[0] * m[1] - n[1] * m[0]) * e.ellipseRatio};
  double start = e.ellipseStart;
  double end = e.ellipseEnd;
  if (!(end > start)) end += kTwoPi;
  const int16_t segments = ctx.run.circleSegments;
  const double step = (end - start) / segments;
  SpatialChain chain(e.color, e.lineType);
  for (int16_t i = 0; i <= segments; ++i) {
    const double t = start + i * step;
    const double ct = std::cos(t);
    const double st = std::sin(t);
    chain.lineTo(ctx, {static_cast<float>(c[0] + ct * m[0] + st * minor[0]),
                       static_cast<float>(c[1] + ct * m[1] + st * minor[1]),
                       static_cast<float>(c[2] + ct * m[2] + st * minor[2])});
  }
  chain.end(ctx);
  return 1;
}

}  // namespace

int16_t convertEllipse(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  // The parameters and ratio of an ELLIPSE are its own, never inherited.
  e.ellipseRatio = 1.0;
  e.ellipseStart = 0.0;
  e.ellipseEnd = kTwoPi;
  if (readEntityGroups(ctx) == -1) return -1;
  if (ctx.run.modern) {
    const EntityPlane plane = entityPlane(e);
    if (plane.tilted) return drawTiltedEllipse(ctx, plane);
  }

  // Centre and major axis end (relative to the centre) are drawing
  // coordinates; the minor axis lies a quarter turn further round the
  // extrusion direction, so seen from below the ellipse runs clockwise.
  const double cx = e.pointX[0];
  const double cy = e.pointY[0];
  const double mx = e.pointX[1];
  const double my = e.pointY[1];
  const double turn = extrudedDownwards(e) ? -1.0 : 1.0;
  const double nx = -my * e.ellipseRatio * turn;
  const double ny = mx * e.ellipseRatio * turn;

  double start = e.ellipseStart;
  double end = e.ellipseEnd;
  if (!(end > start)) end += kTwoPi;
  const int16_t n = ctx.run.circleSegments;
  const double step = (end - start) / n;

  float xs[2];
  float ys[2];
  xs[1] = static_cast<float>(cx + std::cos(start) * mx + std::sin(start) * nx);
  ys[1] = static_cast<float>(cy + std::cos(start) * my + std::sin(start) * ny);
  for (int16_t i = 1; i <= n; ++i) {
    const double t = start + i * step;
    xs[0] = xs[1];
    ys[0] = ys[1];
    xs[1] = static_cast<float>(cx + std::cos(t) * mx + std::sin(t) * nx);
    ys[1] = static_cast<float>(cy + std::cos(t) * my + std::sin(t) * ny);
    emitEdge(ctx, xs, ys, e.color, e.lineType, e.elevation, e.thickness, 1);
  }
  // The zero-length edge closes the open chain with the end mark.
  const float origin[2] = {0.0f, 0.0f};
  return emitEdge(ctx, origin, origin, e.color, e.lineType, e.elevation, e.thickness, 0);
}

}  // namespace tarnovex
