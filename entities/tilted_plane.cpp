/*
 * Carries edges and faces given in an entity's own plane into space and writes them as chains.
 * Each point goes through inPlane once at its elevation; a thickness then moves the result along
 * the plane's extrusion direction. A flat edge may join the chain already running, while bands and
 * faces are chains of their own, so they first end an open one through the shared ctx.chainOpen.
 */
#include "entities/tilted_plane.h"

#include "app/conversion_context.h"
#include "entities/arbitrary_axis.h"
#include "entities/spatial_chain.h"
#include "orv/coordinates.h"
#include "orv/output_primitives.h"

namespace tarnovex {

namespace {

// Exact comparison after the move into space: only identical coordinates count as one point, with
// no tolerance.
bool samePoint(const SpatialPoint& a, const SpatialPoint& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The point moved by `distance` along the plane's extrusion direction.
SpatialPoint raised(const EntityPlane& plane, const SpatialPoint& p, double distance) {
  return {static_cast<float>(p.x + distance * plane.az[0]),
          static_cast<float>(p.y + distance * plane.az[1]),
          static_cast<float>(p.z + distance * plane.az[2])};
}

}  // namespace

int16_t emitTiltedEdge(ConversionContext& ctx, const float xs[2], const float ys[2], int16_t color,
                       int16_t lineType, double elevation, double thickness, int16_t continues) {
  const EntityPlane& plane = ctx.plane;
  const SpatialPoint ends[2] = {inPlane(plane, xs[0], ys[0], elevation),
                                inPlane(plane, xs[1], ys[1], elevation)};
  if (roundCoordinate(thickness) == 0) return emitSpatialEdge(ctx, ends, color, lineType, continues);
  // Raising the origin gives the bare displacement: thickness 5 along (0, 0, 1) yields the sweep
  // (0, 0, 5). `continues` plays no part here, since the band closes itself.
  drawSweptBand(ctx, ends, raised(plane, {}, thickness), color, lineType);
  return 1;
}

void drawSweptBand(ConversionContext& ctx, const SpatialPoint ends[2], SpatialPoint sweep,
                   int16_t color, int16_t lineType) {
  // Tested before the chain is touched, so an edge without length leaves an open chain open.
  if (samePoint(ends[0], ends[1])) return;
  if (ctx.chainOpen != 0) {
    ctx.chainOpen = 0;
    writeEndMark(ctx);
  }
  const auto moved = [&sweep](const SpatialPoint& p) {
    return SpatialPoint{p.x + sweep.x, p.y + sweep.y, p.z + sweep.z};
  };
  SpatialChain band(color, lineType);
  band.moveTo(ctx, ends[0]);
  band.lineTo(ctx, ends[1]);
  band.lineTo(ctx, moved(ends[1]));
  band.lineTo(ctx, moved(ends[0]));
  band.lineTo(ctx, ends[0]);
  band.end(ctx);
}

void drawTiltedQuad(ConversionContext& ctx, const float xs[4], const float ys[4], int16_t color,
                    double elevation, double thickness) {
  const EntityPlane& plane = ctx.plane;
  SpatialPoint corners[4];
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    const SpatialPoint p = inPlane(plane, xs[i], ys[i], elevation);
    if (count == 0 || !samePoint(p, corners[count - 1])) corners[count++] = p;
  }
  // The outline is closed explicitly below, so a last corner equal to the first would add an empty
  // edge. Corners A, B, C, A keep three; one removal is enough because neighbours already differ.
  if (count > 1 && samePoint(corners[count - 1], corners[0])) --count;
  if (count < 2) return;
  const bool thick = roundCoordinate(thickness) != 0;
  if (ctx.chainOpen != 0) {
    ctx.chainOpen = 0;
    writeEndMark(ctx);
  }
  for (int level = 0; level < (thick ? 2 : 1); ++level) {
    const double lift = level == 0 ? 0.0 : thickness;
    SpatialChain outline(color, 0);
    for (int i = 0; i < count; ++i) outline.lineTo(ctx, raised(plane, corners[i], lift));
    // Two corners are a single edge; closing it would draw the same edge back again.
    if (count > 2) outline.lineTo(ctx, raised(plane, corners[0], lift));
    outline.end(ctx);
  }
  if (!thick) return;
  // One side per kept corner: a thick triangle gives two outlines and three sides, five chains in
  // all.
  for (int i = 0; i < count; ++i) {
    SpatialChain side(color, 0);
    side.moveTo(ctx, corners[i]);
    side.lineTo(ctx, raised(plane, corners[i], thickness));
    side.end(ctx);
  }
}

}  // namespace tarnovex
