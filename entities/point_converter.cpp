#include "entities/point_converter.h"

#include <optional>

#include "app/conversion_context.h"
#include "entities/arbitrary_axis.h"
#include "entities/arc_tessellation.h"
#include "entities/block_transform.h"
#include "entities/entity_reader.h"
#include "entities/face_writer.h"
#include "orv/coordinates.h"
#include "orv/edge_records.h"
#include "orv/spatial_edges.h"

namespace tarnovex {

namespace {

constexpr int kCircleBit = 32;
constexpr int kSquareBit = 64;

void markerEdge(ConversionContext& ctx, double x0, double y0, double x1, double y1,
                double elevation) {
  const EntityState& e = ctx.entity;
  const float xs[2] = {static_cast<float>(x0), static_cast<float>(x1)};
  const float ys[2] = {static_cast<float>(y0), static_cast<float>(y1)};
  // Markers are drawn continuous whatever the entity's line type.
  emitEdge(ctx, xs, ys, e.color, 0, elevation, e.thickness, 0);
}

// With -M, a POINT with a thickness on a tilted extrusion: its location is a
// drawing point, its figures lie in the drawing's plane there, and the
// thickness sweeps them along the extrusion.
bool sweptAlongExtrusion(const ConversionContext& ctx) {
  const EntityState& e = ctx.entity;
  return ctx.run.modern && roundCoordinate(e.thickness) != 0 && entityPlane(e).tilted;
}

void measureInSpace(ConversionContext& ctx, SpatialPoint p) {
  const SpatialPoint placed = placedPoint(ctx, p);
  ctx.measured.take(placed.x, placed.y);
  ctx.measured.takeHeight(placed.z);
}

}  // namespace

int16_t convertPoint(ConversionContext& ctx) {
  if (readEntityGroups(ctx) == -1) return -1;
  const EntityState& e = ctx.entity;
  const double size = ctx.header.pointSize > 0.0f ? static_cast<double>(ctx.header.pointSize) : 10.0;
  int mode = ctx.header.pointMode;
  const double x = e.pointX[0];
  const double y = e.pointY[0];
  const bool swept = sweptAlongExtrusion(ctx);
  if (ctx.measuring) {
    // A marker's size is in ORV units, not in the drawing's: only the point
    // itself (and the end of its sweep) tells how far the drawing reaches.
    if (swept || ctx.transform.spatial) {
      const SpatialPoint p{e.pointX[0], e.pointY[0], e.elevation};
      measureInSpace(ctx, p);
      if (swept) measureInSpace(ctx, inPlane(sweptPlane(e, e.elevation), p.x, p.y, e.thickness));
      return 1;
    }
    float xs[1] = {e.pointX[0]};
    float ys[1] = {e.pointY[0]};
    float z = e.elevation;
    float h = e.thickness;
    if (ctx.transform.insideBlock != 0) transformPoints(ctx.transform, xs, ys, z, h, 1);
    measurePoints(ctx, xs, ys, 1);
    return 1;
  }
  // A swept point's figures are drawn in its frame, whose origin lies at the
  // point's height.
  std::optional<PlaneScope> plane;
  if (swept) plane.emplace(ctx, sweptPlane(e, e.elevation));
  const double elevation = swept ? 0.0 : e.elevation;

  if ((mode & kCircleBit) != 0) {
    float angles[2] = {0.0f, 360.0f};
    tessellateArcDegrees(ctx, x, y, size / 4.0, angles, e.color, e.lineType, elevation,
                         e.thickness);
    mode &= ~kCircleBit;
  }
  if ((mode & kSquareBit) != 0) {
    const double h = static_cast<float>(size / 4.0);
    const float xs[4] = {static_cast<float>(x - h), static_cast<float>(x + h),
                         static_cast<float>(x + h), static_cast<float>(x - h)};
    const float ys[4] = {static_cast<float>(y - h), static_cast<float>(y - h),
                         static_cast<float>(y + h), static_cast<float>(y + h)};
    drawQuad(ctx, xs, ys, e.color, elevation, e.thickness);
    mode &= ~kSquareBit;
  }
  switch (mode) {
    case 0: {
      const float xs[4] = {static_cast<float>(x), static_cast<float>(x + 1.0),
                           static_cast<float>(x + 1.0), static_cast<float>(x)};
      const float ys[4] = {static_cast<float>(y), static_cast<float>(y),
                           static_cast<float>(y + 1.0), static_cast<float>(y + 1.0)};
      drawQuad(ctx, xs, ys, e.color, elevation, e.thickness);
      break;
    }
    case 2: {
      const double h = size / 2.0;
      markerEdge(ctx, x, y - h, x, y + h, elevation);
      markerEdge(ctx, x - h, y, x + h, y, elevation);
      break;
    }
    case 3: {
      const double h = size / 2.0;
      markerEdge(ctx, x - h, y - h, x + h, y + h, elevation);
      markerEdge(ctx, x - h, y + h, x + h, y - h, elevation);
      break;
    }
    case 4:
      markerEdge(ctx, x, y, x, y + size / 4.0, elevation);
      break;
    default:
      break;  // 1 and every other value: no further figure
  }
  return 1;
}

}  // namespace tarnovex
