#include "orv/edge_records.h"

#include <cmath>

#include "app/conversion_context.h"
#include "entities/block_transform.h"
#include "orv/coordinates.h"
#include "orv/output_primitives.h"

namespace tarnovex {

void writeEdgeRecord(ConversionContext& ctx, const EdgeRecord& r) {
  int16_t words[4];
  if (r.kind == RecordKind::FaceNormal) {
    // The normal's components are whole numbers already.
    words[0] = truncateToInt16(r.x);
    words[1] = truncateToInt16(r.z);
    words[2] = truncateToInt16(r.y);
  } else {
    words[0] = roundCoordinate(r.x);
    words[1] = roundCoordinate(r.z);
    words[2] = roundCoordinate(r.y);
  }
  words[3] = static_cast<int16_t>(orv::attributeWord(r.kind, r.lineType, r.color));
  writeWords(ctx, words, 4);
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

int16_t emitEdge(ConversionContext& ctx, const float xsIn[2], const float ysIn[2], int16_t color,
                 int16_t lineType, double elevation, double thickness, int16_t continues) {
  float xs[2] = {xsIn[0], xsIn[1]};
  float ys[2] = {ysIn[0], ysIn[1]};
  float e = static_cast<float>(elevation);
  float h = static_cast<float>(thickness);
  if (ctx.transform.insideBlock != 0) transformPoints(ctx.transform, xs, ys, e, h, 2);
  if (ctx.measuring) {
    // An edge without length draws nothing; the one that closes an arc's
    // chain stands at the block's origin, not on the arc.
    if (xs[0] != xs[1] || ys[0] != ys[1]) measurePoints(ctx, xs, ys, 2);
    return 1;
  }

  const float top = e + h;
  const bool outsidePlan = !inCoordinateRange(xs[0]) || !inCoordinateRange(ys[0]) ||
                           !inCoordinateRange(xs[1]) || !inCoordinateRange(ys[1]);
  const bool dropped =
      outsidePlan || !inCoordinateRange(e) || !inCoordinateRange(h) || !inCoordinateRange(top);
  const int16_t t = roundCoordinate(h);
  if (dropped) {
    // The header's extents were too small for the drawing; heights are not
    // what they describe.
    if (outsidePlan && ctx.run.remeasureOnDrop) measureAgain(ctx);
    // The chain stops before the gap: its last record becomes its end. A
    // thick edge stands outside chains.
    if (t == 0 && ctx.chainOpen != 0) {
      ctx.chainOpen = 0;
      writeEndMark(ctx);
    }
    return -1;
  }
  const int16_t rx[2] = {roundCoordinate(xs[0]), roundCoordinate(xs[1])};
  const int16_t ry[2] = {roundCoordinate(ys[0]), roundCoordinate(ys[1])};
  const bool zeroLength = rx[0] == rx[1] && ry[0] == ry[1];

  if (t != 0) {
    if (zeroLength) return 1;
    // A thick edge is a vertical face of its own; chains are not touched.
    const int16_t style = ctx.run.edgeFlag ? 1 : 0;
    const float raised = e + static_cast<float>(t);
    writeEdgeRecord(ctx, {xs[0], ys[0], e, RecordKind::FaceFirst, color, style});
    writeEdgeRecord(ctx, {xs[1], ys[1], e, RecordKind::FaceNext, color, style});
    writeEdgeRecord(ctx, {xs[1], ys[1], raised, RecordKind::FaceNext, color, style});
    writeEdgeRecord(ctx, {xs[0], ys[0], raised, RecordKind::FaceNext, color, style});
    writeEdgeRecord(ctx, {0.0f, 0.0f, 0.0f, RecordKind::FaceNext, color, style});
    int16_t nx = 0;
    int16_t ny = 0;
    edgeNormal(rx, ry, nx, ny);
    writeEdgeRecord(ctx, {static_cast<float>(nx), static_cast<float>(ny), 0.0f,
                          RecordKind::FaceNormal, color, style});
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
  if (ctx.chainOpen == 0) {
    writeEdgeRecord(ctx, {xs[0], ys[0], e, RecordKind::ChainStart, color, lineType});
  }
  writeEdgeRecord(ctx, {xs[1], ys[1], e,
                        continues != 0 ? RecordKind::ChainContinue : RecordKind::ChainEnd, color,
                        lineType});
  ctx.chainOpen = continues != 0 ? 1 : 0;
  return 1;
}

}  // namespace tarnovex
