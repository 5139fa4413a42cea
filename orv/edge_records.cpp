#include "orv/edge_records.h"

#include <cmath>

#include "app/conversion_context.h"
#include "entities/block_transform.h"
#include "entities/tilted_plane.h"
#include "orv/coordinates.h"
#include "orv/output_primitives.h"

namespace tarnovex {

namespace {

inline bool inRange(float v) { return inCoordinateRangeFloat(v); }
inline int16_t roundInRange(float v) { return roundInCoordinateRange(v); }

// Puts one record's four words into `out` as writeWord writes them.
inline void putRecord(char* out, int16_t x, int16_t height, int16_t y, uint16_t attribute) {
  const uint16_t words[4] = {static_cast<uint16_t>(x), static_cast<uint16_t>(height),
                             static_cast<uint16_t>(y), attribute};
  for (int i = 0; i < 4; ++i) {
    out[2 * i] = static_cast<char>(words[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>(words[i] >> 8);
  }
}

// Appends `size` bytes of records in one request, as their words one by one
// would reach the file.
inline void appendRecords(ConversionContext& ctx, const char* bytes, size_t size) {
  if (ctx.output->append(bytes, size) < size) outputFailed(ctx);
}

}  // namespace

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

namespace {

// A thick edge is a vertical face of its own; chains are not touched. Its
// six records go out in one request. Kept apart from the thin edge's way,
// which most edges take.
[[gnu::noinline]] void thickEdge(ConversionContext& ctx, const int16_t rx[2], const int16_t ry[2],
                                 float e, int16_t t, int16_t color) {
  const int16_t style = ctx.run.edgeFlag ? 1 : 0;
  const int16_t bottom = roundInRange(e);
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
[[gnu::noinline]] void droppedEdge(ConversionContext& ctx, bool outsidePlan, float h) {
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

}  // namespace

int16_t emitEdge(ConversionContext& ctx, const float xsIn[2], const float ysIn[2], int16_t color,
                 int16_t lineType, double elevation, double thickness, int16_t continues) {
  if (ctx.plane.tilted || ctx.transform.spatial) {
    return emitTiltedEdge(ctx, xsIn, ysIn, color, lineType, elevation, thickness, continues);
  }
  float xs[2] = {xsIn[0], xsIn[1]};
  float ys[2] = {ysIn[0], ysIn[1]};
  float e = static_cast<float>(elevation);
  float h = static_cast<float>(thickness);
  if (ctx.transform.insideBlock != 0) {
    const InsertTransform& transform = ctx.transform;
    updateRotation(transform);
    transformPoint(transform, xs[0], ys[0]);
    transformPoint(transform, xs[1], ys[1]);
    transformHeight(transform, e, h);
  }
  if (ctx.measuring) {
    // An edge without length draws nothing; the one that closes an arc's
    // chain stands at the block's origin, not on the arc.
    if (xs[0] != xs[1] || ys[0] != ys[1]) measurePoints(ctx, xs, ys, 2);
    return 1;
  }

  const float top = e + h;
  const bool outsidePlan = !inRange(xs[0]) || !inRange(ys[0]) || !inRange(xs[1]) || !inRange(ys[1]);
  const bool dropped = outsidePlan || !inRange(e) || !inRange(h) || !inRange(top);
  if (dropped) {
    droppedEdge(ctx, outsidePlan, h);
    return -1;
  }
  const int16_t t = roundInRange(h);
  const int16_t rx[2] = {roundInRange(xs[0]), roundInRange(xs[1])};
  const int16_t ry[2] = {roundInRange(ys[0]), roundInRange(ys[1])};
  const bool zeroLength = rx[0] == rx[1] && ry[0] == ry[1];

  if (t != 0) {
    if (zeroLength) return 1;
    thickEdge(ctx, rx, ry, e, t, color);
    return 1;
  }

  if (zeroLength) {
    // Nothing to draw; an open chain ends here, as at a gap (this is how the
    // zero-length edge (0,0)-(0,0) closes an arc's chain).
    if (ctx.chainOpen != 0) {
      ctx.chainOpen = 0;
      writeEndMark(ctx);
    }
    return -1;
  }
  const int16_t height = roundInRange(e);
  char bytes[2 * orv::kRecordSize];
  char* out = bytes;
  if (ctx.chainOpen == 0) {
    putRecord(out, rx[0], height, ry[0], orv::attributeWord(RecordKind::ChainStart, lineType, color));
    out += orv::kRecordSize;
  }
  const RecordKind kind = continues != 0 ? RecordKind::ChainContinue : RecordKind::ChainEnd;
  putRecord(out, rx[1], height, ry[1], orv::attributeWord(kind, lineType, color));
  out += orv::kRecordSize;
  appendRecords(ctx, bytes, static_cast<size_t>(out - bytes));
  ctx.chainOpen = continues != 0 ? 1 : 0;
  return 1;
}

}  // namespace tarnovex
