#include "orv/edge_records.h"

#include <cmath>

#include "app/conversion_context.h"
#include "entities/block_transform.h"
#include "entities/tilted_plane.h"
#include "orv/chain_edges.h"
#include "orv/coordinates.h"
#include "orv/output_primitives.h"

namespace tarnovex {

using edge_steps::appendRecords;
using edge_steps::putRecord;

void writeEdgeRecord(ConversionContext& ctx, const EdgeRecord& r) {
  char bytes[orv::kRecordSize];
  const uint16_t attribute = orv::attributeWord(r.kind, r.lineType, r.color);
  if (r.kind == RecordKind::FaceNormal) {
    // The normal's components are whole numbers already.
    putRecord(bytes, truncateToInt16(r.x), truncateToInt16(r.z), truncateToInt16(r.y), attribute);
  } else {
    putRecord(bytes, roundCoordinate(r.x), roundCoordinate(r.z), roundCoordinate(r.y), attribute);
  }
  appendRecords(ctx, bytes, sizeof bytes);
}

void writeFaceRecords(ConversionContext& ctx, const float* xs, const float* ys, int corners,
                      float height, float up, float down, int16_t color, int16_t style) {
  char bytes[6 * orv::kRecordSize];
  char* out = bytes;
  const int16_t z = roundCoordinate(height);
  for (int i = 0; i < corners; ++i) {
    const RecordKind kind = i == 0 ? RecordKind::FaceFirst : RecordKind::FaceNext;
    putRecord(out, roundCoordinate(xs[i]), z, roundCoordinate(ys[i]),
              orv::attributeWord(kind, style, color));
    out += orv::kRecordSize;
  }
  putRecord(out, roundCoordinate(up), roundCoordinate(down), 0,
            orv::attributeWord(RecordKind::FaceNext, style, color));
  out += orv::kRecordSize;
  putRecord(out, 0, 16384, 0, orv::attributeWord(RecordKind::FaceNormal, style, color));
  out += orv::kRecordSize;
  appendRecords(ctx, bytes, static_cast<size_t>(out - bytes));
}

void measurePoints(ConversionContext& ctx, const float* xs, const float* ys, int count) {
  for (int i = 0; i < count; ++i) ctx.measured.take(xs[i], ys[i]);
}

void edgeNormal(const int16_t xs[2], const int16_t ys[2], int16_t& nx, int16_t& ny) {
  const int32_t dx = xs[1] - xs[0];
  const int32_t dy = ys[1] - ys[0];
  const double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  nx = truncateToInt16(static_cast<double>(-(dy * 16384)) / length);
  ny = truncateToInt16(static_cast<double>(dx * 16384) / length);
}

namespace edge_steps {

// A thick edge is a vertical face of its own; chains are not touched. Its
// six records go out in one request. Kept apart from the thin edge's way,
// which most edges take.
void thickEdge(ConversionContext& ctx, const int16_t rx[2], const int16_t ry[2], float e,
               int16_t t, int16_t color) {
  const int16_t style = ctx.run.edgeFlag ? 1 : 0;
  const int16_t bottom = roundInCoordinateRange(e);
  // Within twice the range: still a 16-bit value, rounded as roundCoordinate does.
  const int16_t raised = roundCoordinate(e + static_cast<float>(t));
  int16_t nx = 0;
  int16_t ny = 0;
  edgeNormal(rx, ry, nx, ny);
  const uint16_t first = orv::attributeWord(RecordKind::FaceFirst, style, color);
  const uint16_t next = orv::attributeWord(RecordKind::FaceNext, style, color);
  char bytes[6 * orv::kRecordSize];
  putRecord(bytes, rx[0], bottom, ry[0], first);
  putRecord(bytes + 8, rx[1], bottom, ry[1], next);
  putRecord(bytes + 16, rx[1], raised, ry[1], next);
  putRecord(bytes + 24, rx[0], raised, ry[0], next);
  putRecord(bytes + 32, 0, 0, 0, next);
  putRecord(bytes + 40, nx, 0, ny, orv::attributeWord(RecordKind::FaceNormal, style, color));
  appendRecords(ctx, bytes, sizeof bytes);
}

// An edge that leaves the ORV range is not drawn.
void droppedEdge(ConversionContext& ctx, bool outsidePlan, float h) {
  // The header's extents were too small for the drawing; heights are not
  // what they describe.
  if (outsidePlan && ctx.run.remeasureOnDrop) measureAgain(ctx);
  // The chain stops before the gap: its last record becomes its end. A
  // thick edge stands outside chains.
  if (roundCoordinate(h) == 0 && ctx.chainOpen != 0) {
    ctx.chainOpen = 0;
    writeEndMark(ctx);
  }
}

}  // namespace edge_steps

int16_t emitEdge(ConversionContext& ctx, const float xs[2], const float ys[2], int16_t color,
                 int16_t lineType, double elevation, double thickness, int16_t continues) {
  if (ctx.plane.tilted || ctx.transform.spatial) {
    return emitTiltedEdge(ctx, xs, ys, color, lineType, elevation, thickness, continues);
  }
  const PlacedHeights heights = placeHeights(ctx, elevation, thickness);
  const PointPlacer placer(ctx.transform);
  const PlacedPoint a = placer.place(xs[0], ys[0]);
  const PlacedPoint b = placer.place(xs[1], ys[1]);
  if (ctx.measuring) return measuredEdge(ctx, a, b);
  return drawnEdge(ctx, a, b, heights, color, lineType, continues);
}

}  // namespace tarnovex
