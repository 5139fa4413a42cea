#include "entities/ellipse_converter.h"

#include <cmath>

#include "app/conversion_context.h"
#include "entities/entity_reader.h"
#include "entities/plane_mirror.h"
#include "orv/edge_records.h"

namespace tarnovex {

namespace {

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

int16_t convertEllipse(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  // The parameters and ratio of an ELLIPSE are its own, never inherited.
  e.ellipseRatio = 1.0;
  e.ellipseStart = 0.0;
  e.ellipseEnd = kTwoPi;
  if (readEntityGroups(ctx) == -1) return -1;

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
