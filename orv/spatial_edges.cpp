/*
 * Turns edges between points in space into ORV records: links of a chain, or one upright face when
 * the edge has a thickness. The ends are first placed in the drawing, then either widen the
 * measured extents or pass range and rounding tests on their way to the record writer. A line
 * whose thickness rounds to 0 goes on as a plain edge. ctx.chainOpen carries a chain from call to
 * call, so its edges must come in order, each starting where the last one ended.
 */
#include "orv/spatial_edges.h"

#include "app/conversion_context.h"
#include "entities/block_transform.h"
#include "entities/tilted_plane.h"
#include "orv/coordinates.h"
#include "orv/edge_records.h"
#include "orv/output_primitives.h"

namespace tarnovex {

namespace {

bool inRange(const SpatialPoint& p) {
  return inCoordinateRange(p.x) != 0 && inCoordinateRange(p.y) != 0 && inCoordinateRange(p.z) != 0;
}

// A gap in a chain: its last record becomes its end.
void endOpenChain(ConversionContext& ctx) {
  if (ctx.chainOpen != 0) {
    ctx.chainOpen = 0;
    writeEndMark(ctx);
  }
}

void measureSpatial(ConversionContext& ctx, const SpatialPoint& p) {
  ctx.measured.take(p.x, p.y);
  ctx.measured.takeHeight(p.z);
}

}  // namespace

SpatialPoint placedPoint(const ConversionContext& ctx, SpatialPoint p) {
  if (ctx.transform.insideBlock == 0) return p;
  float thickness = 0.0f;
  // The point has no thickness of its own; the 0 only fills the parameter and its result is
  // dropped.
  transformPoints(ctx.transform, &p.x, &p.y, p.z, thickness, 1);
  if (ctx.transform.spatial) carryIntoDrawing(ctx.transform, p.x, p.y, p.z);
  return p;
}

int16_t emitSpatialEdge(ConversionContext& ctx, const SpatialPoint ends[2], int16_t color,
                        int16_t lineType, int16_t continues) {
  if (ends[0].x == ends[1].x && ends[0].y == ends[1].y && ends[0].z == ends[1].z) {
    // Nothing to draw, wherever it stands (the edge that closes an arc's
    // chain lies at the plane's origin); an open chain ends here.
    if (!ctx.measuring) endOpenChain(ctx);
    return -1;
  }
  const SpatialPoint a = placedPoint(ctx, ends[0]);
  const SpatialPoint b = placedPoint(ctx, ends[1]);
  if (ctx.measuring) {
    measureSpatial(ctx, a);
    measureSpatial(ctx, b);
    return 1;
  }
  // Tested before any rounding, because the rounded values are held in 16 bits.
  if (!inRange(a) || !inRange(b)) {
    // The extents were too small for the drawing, its heights included.
    if (ctx.run.remeasureOnDrop) measureAgain(ctx);
    endOpenChain(ctx);
    return -1;
  }
  // Ends at 10.2 and 10.4 both become 10, which would leave a segment without length.
  if (roundCoordinate(a.x) == roundCoordinate(b.x) && roundCoordinate(a.y) == roundCoordinate(b.y) &&
      roundCoordinate(a.z) == roundCoordinate(b.z)) {
    endOpenChain(ctx);
    return -1;
  }
  // The start is written only for a new chain; later edges rely on the previous end. P-Q with
  // continues 1, then Q-R with 0, gives ChainStart P, ChainContinue Q, ChainEnd R.
  if (ctx.chainOpen == 0) {
    writeEdgeRecord(ctx, {a.x, a.y, a.z, RecordKind::ChainStart, color, lineType});
  }
  writeEdgeRecord(ctx, {b.x, b.y, b.z,
                        continues != 0 ? RecordKind::ChainContinue : RecordKind::ChainEnd, color,
                        lineType});
  ctx.chainOpen = continues != 0 ? 1 : 0;
  return 1;
}

int16_t emitSpatialLine(ConversionContext& ctx, const SpatialPoint ends[2], double thickness,
                        int16_t color, int16_t lineType, int16_t continues) {
  if (ctx.transform.insideBlock != 0 && ctx.transform.spatial) {
    // The band sweeps along the block's z axis, wherever that points.
    if (roundCoordinate(thickness) == 0) return emitSpatialEdge(ctx, ends, color, lineType, continues);
    drawSweptBand(ctx, ends, {0.0f, 0.0f, static_cast<float>(thickness)}, color, lineType);
    return 1;
  }
  SpatialPoint a = ends[0];
  SpatialPoint b = ends[1];
  float h = static_cast<float>(thickness);
  if (ctx.transform.insideBlock != 0) {
    // Both ends keep their own heights; the thickness takes the z scale.
    float unused = 0.0f;
    // h is scaled in this call only; passing it to the second as well would scale it twice,
    // turning 5 under a z scale of 2 into 20 instead of 10.
    transformPoints(ctx.transform, &a.x, &a.y, a.z, h, 1);
    transformPoints(ctx.transform, &b.x, &b.y, b.z, unused, 1);
  }
  const int16_t t = roundCoordinate(h);
  if (ctx.measuring) {
    // The band's top counts as high as it reaches.
    measureSpatial(ctx, {a.x, a.y, a.z + h});
    measureSpatial(ctx, {b.x, b.y, b.z + h});
  }
  // Passes the unplaced ends, since emitSpatialEdge places them itself. While measuring, this adds
  // the lower ends to the tops taken above.
  if (t == 0 || ctx.measuring) return emitSpatialEdge(ctx, ends, color, lineType, continues);

  // The top is raised by the rounded thickness: from height 10, a thickness of 2.6 puts it at 13.
  const float topA = a.z + static_cast<float>(t);
  const float topB = b.z + static_cast<float>(t);
  if (!inRange(a) || !inRange(b) || inCoordinateRange(h) == 0 || inCoordinateRange(a.z + h) == 0 ||
      inCoordinateRange(b.z + h) == 0) {
    if (ctx.run.remeasureOnDrop) measureAgain(ctx);
    return -1;
  }
  const int16_t rx[2] = {roundCoordinate(a.x), roundCoordinate(b.x)};
  const int16_t ry[2] = {roundCoordinate(a.y), roundCoordinate(b.y)};
  // An upright edge sweeps no area and has no horizontal direction to take a normal from.
  if (rx[0] == rx[1] && ry[0] == ry[1]) return 1;
  const int16_t style = ctx.run.edgeFlag ? 1 : 0;
  writeEdgeRecord(ctx, {a.x, a.y, a.z, RecordKind::FaceFirst, color, style});
  writeEdgeRecord(ctx, {b.x, b.y, b.z, RecordKind::FaceNext, color, style});
  writeEdgeRecord(ctx, {b.x, b.y, topB, RecordKind::FaceNext, color, style});
  writeEdgeRecord(ctx, {a.x, a.y, topA, RecordKind::FaceNext, color, style});
  writeEdgeRecord(ctx, {0.0f, 0.0f, 0.0f, RecordKind::FaceNext, color, style});
  int16_t nx = 0;
  int16_t ny = 0;
  edgeNormal(rx, ry, nx, ny);
  writeEdgeRecord(ctx, {static_cast<float>(nx), static_cast<float>(ny), 0.0f,
                        RecordKind::FaceNormal, color, style});
  return 1;
}

}  // namespace tarnovex
