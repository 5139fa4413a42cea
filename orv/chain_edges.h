#pragma once
// The steps of the edge emitter for an edge in the drawing's plane, and the
// edges along a row of points, which take each point through them once.
// An edge's records follow from what its two ends are: where each lies in
// drawing coordinates (carried out of the block instance being converted),
// whether it lies in the ORV range and, if so, its rounded coordinates. Each
// end is worked out on its own, so the end of one edge serves as the start
// of the next one (an arc's points are carried and rounded once, not twice).

#include <bit>
#include <cstdint>
#include <cstring>

#include "app/conversion_context.h"
#include "entities/block_transform.h"
#include "orv/coordinates.h"
#include "orv/edge_records.h"
#include "orv/output_primitives.h"
#include "orv/record_format.h"

namespace tarnovex {

// One end of an edge: its drawing coordinates and, when both lie in the ORV
// range, their rounded values (else 0).
struct PlacedPoint {
  float x = 0.0f, y = 0.0f;
  bool inPlan = false;
  int16_t rx = 0, ry = 0;
};

// An edge's elevation and thickness in drawing coordinates: whether they and
// the top (their sum) lie in the ORV range and, if so, the rounded elevation
// and thickness (else 0).
struct PlacedHeights {
  float e = 0.0f, h = 0.0f;
  bool inRange = false;
  int16_t base = 0, t = 0;
};

// The heights `e` and `h` of edges already in drawing coordinates, placed.
inline PlacedHeights plainHeights(float e, float h) {
  PlacedHeights p;
  p.e = e;
  p.h = h;
  const float top = p.e + p.h;
  p.inRange = inCoordinateRangeFloat(p.e) && inCoordinateRangeFloat(p.h) &&
              inCoordinateRangeFloat(top);
  if (p.inRange) {
    p.base = roundInCoordinateRange(p.e);
    p.t = roundInCoordinateRange(p.h);
  }
  return p;
}

// The heights of the edges about to be placed; inside a block instance also
// brings the transform's cosine and sine up to its rotation, which a
// PointPlacer made after it takes.
inline PlacedHeights placeHeights(const ConversionContext& ctx, double elevation,
                                  double thickness) {
  float e = static_cast<float>(elevation);
  float h = static_cast<float>(thickness);
  if (ctx.transform.insideBlock != 0) {
    updateRotation(ctx.transform);
    transformHeight(ctx.transform, e, h);
  }
  return plainHeights(e, h);
}

// Places points as the edge emitter does: carried out of the block instance
// being converted, if any, with the transform's factors taken once. The x
// and y of a point go through their steps side by side, each step the one
// transformPoint, inCoordinateRangeFloat and roundInCoordinateRange take
// (tests/point_placer_test.cpp compares the two bit for bit); the one
// difference, x's c * x - s * y taken as c * x + (-s) * y, is the same
// number: IEEE subtraction is the sum with the negated operand, and a
// product's sign flips with a factor's.
struct PointPlacer {
  using Pair = double __attribute__((vector_size(16)));
  using PairBits = int64_t __attribute__((vector_size(16)));
  using FloatPair = float __attribute__((vector_size(8)));
  using IntPair = int32_t __attribute__((vector_size(8)));

  explicit PointPlacer(const InsertTransform& t) : inside(t.insideBlock != 0) {
    if (inside) {
      const PointTerms m = pointTerms(t);
      base = Pair{m.baseX, m.baseY};
      scale = Pair{m.scaleX, m.scaleY};
      offset = Pair{m.offsetX, m.offsetY};
      alongX = Pair{m.cos, m.sin};
      alongY = Pair{-m.sin, m.cos};
    }
  }

  [[gnu::always_inline]] PlacedPoint place(float x, float y) const {
    FloatPair f = {x, y};
    if (inside) {
      const Pair v = scale * (__builtin_convertvector(f, Pair) - base);
      const Pair turned = alongX * Pair{v[0], v[0]} + alongY * Pair{v[1], v[1]};
      f = __builtin_convertvector(offset + turned, FloatPair);
    }
    PlacedPoint p;
    p.x = f[0];
    p.y = f[1];
    const Pair d = __builtin_convertvector(f, Pair);
    const PairBits within = inRange(d);
    p.inPlan = (within[0] & within[1]) != 0;
    if (p.inPlan) {
      const IntPair r = rounded(d);
      p.rx = static_cast<int16_t>(r[0]);
      p.ry = static_cast<int16_t>(r[1]);
    }
    return p;
  }

  // All bits set in each lane whose |d| lies within the ORV range (not NaN).
  [[gnu::always_inline]] static PairBits inRange(Pair d) {
    const Pair limit = {kCoordinateLimit, kCoordinateLimit};
    const Pair magnitude = reinterpret_cast<Pair>(reinterpret_cast<PairBits>(d) & kMagnitudeBits);
    return magnitude <= limit;
  }

  // d + 0.5 with the sign of d, truncated: each lane of d (in range) rounded
  // half away from zero.
  [[gnu::always_inline]] static IntPair rounded(Pair d) {
    const PairBits half = reinterpret_cast<PairBits>(Pair{0.5, 0.5});
    const PairBits signs = reinterpret_cast<PairBits>(d) & ~kMagnitudeBits;
    return __builtin_convertvector(d + reinterpret_cast<Pair>(signs | half), IntPair);
  }

  static constexpr PairBits kMagnitudeBits = {INT64_MAX, INT64_MAX};

  bool inside;
  Pair base{}, scale{}, offset{}, alongX{}, alongY{};
};

// Places four points not carried out of a block instance, as PointPlacer
// places each (the x of all four side by side, then the y): true when every
// one lies in the ORV range, with their rounded coordinates in rx and ry and
// those again as floats in snappedX and snappedY; false leaves those
// unspecified. tests/point_placer_test.cpp compares the two bit for bit.
inline bool placeCorners(const float xs[4], const float ys[4], int16_t rx[4], int16_t ry[4],
                         float snappedX[4], float snappedY[4]) {
  using Pair = PointPlacer::Pair;
  using PairBits = PointPlacer::PairBits;
  using FloatPair = PointPlacer::FloatPair;
  using IntPair = PointPlacer::IntPair;
  FloatPair f[4];
  std::memcpy(&f[0], xs, sizeof f[0]);
  std::memcpy(&f[1], xs + 2, sizeof f[1]);
  std::memcpy(&f[2], ys, sizeof f[2]);
  std::memcpy(&f[3], ys + 2, sizeof f[3]);
  Pair d[4];
  PairBits within = {-1, -1};
  for (int k = 0; k < 4; ++k) {
    d[k] = __builtin_convertvector(f[k], Pair);
    within &= PointPlacer::inRange(d[k]);
  }
  if ((within[0] & within[1]) == 0) return false;
  for (int k = 0; k < 4; ++k) {
    const IntPair r = PointPlacer::rounded(d[k]);
    int16_t* rounded = k < 2 ? rx + 2 * k : ry + 2 * (k - 2);
    float* snapped = k < 2 ? snappedX + 2 * k : snappedY + 2 * (k - 2);
    rounded[0] = static_cast<int16_t>(r[0]);
    rounded[1] = static_cast<int16_t>(r[1]);
    const FloatPair asFloats = __builtin_convertvector(r, FloatPair);
    std::memcpy(snapped, &asFloats, sizeof asFloats);
  }
  return true;
}

namespace edge_steps {

// The rare ways of an edge, kept out of line (orv/edge_records.cpp): one
// that leaves the ORV range, and a thick one, a vertical face of its own.
[[gnu::noinline]] void droppedEdge(ConversionContext& ctx, bool outsidePlan, float h);
[[gnu::noinline]] void thickEdge(ConversionContext& ctx, const int16_t rx[2],
                                 const int16_t ry[2], float e, int16_t t, int16_t color);

// Puts one record's four words into `out` as writeWord writes them, low
// byte first: as the words lie in memory on a little-endian machine.
inline void putRecord(char* out, int16_t x, int16_t height, int16_t y, uint16_t attribute) {
  const uint16_t words[4] = {static_cast<uint16_t>(x), static_cast<uint16_t>(height),
                             static_cast<uint16_t>(y), attribute};
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, words, sizeof words);
  } else {
    for (int i = 0; i < 4; ++i) {
      out[2 * i] = static_cast<char>(words[i] & 0xFF);
      out[2 * i + 1] = static_cast<char>(words[i] >> 8);
    }
  }
}

// Appends `size` bytes of records in one request, as their words one by one
// would reach the file.
inline void appendRecords(ConversionContext& ctx, const char* bytes, size_t size) {
  if (ctx.output->append(bytes, size) < size) outputFailed(ctx);
}

}  // namespace edge_steps

// The edge from `a` to `b` while measuring: its ends widen the measured
// extents.
inline int16_t measuredEdge(ConversionContext& ctx, const PlacedPoint& a, const PlacedPoint& b) {
  // An edge without length draws nothing; the one that closes an arc's chain
  // stands at the block's origin, not on the arc.
  if (a.x != b.x || a.y != b.y) {
    ctx.measured.take(a.x, a.y);
    ctx.measured.take(b.x, b.y);
  }
  return 1;
}

// The edge from `a` to `b` at `heights` written (not measuring); returns
// what emitEdge returns.
[[gnu::always_inline]] inline int16_t drawnEdge(ConversionContext& ctx, const PlacedPoint& a,
                                                const PlacedPoint& b, const PlacedHeights& heights,
                                                int16_t color, int16_t lineType,
                                                int16_t continues) {
  const bool outsidePlan = !a.inPlan || !b.inPlan;
  if (outsidePlan || !heights.inRange) {
    edge_steps::droppedEdge(ctx, outsidePlan, heights.h);
    return -1;
  }
  const bool zeroLength = a.rx == b.rx && a.ry == b.ry;
  if (heights.t != 0) {
    if (zeroLength) return 1;
    const int16_t rx[2] = {a.rx, b.rx};
    const int16_t ry[2] = {a.ry, b.ry};
    edge_steps::thickEdge(ctx, rx, ry, heights.e, heights.t, color);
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
  using orv::RecordKind;
  const RecordKind kind = continues != 0 ? RecordKind::ChainContinue : RecordKind::ChainEnd;
  const uint16_t attribute = orv::attributeWord(kind, lineType, color);
  // One request either way, of a size known here, so that the bytes are
  // copied without a call.
  char bytes[2 * orv::kRecordSize];
  if (ctx.chainOpen == 0) {
    edge_steps::putRecord(bytes, a.rx, heights.base, a.ry,
                          orv::attributeWord(RecordKind::ChainStart, lineType, color));
    edge_steps::putRecord(bytes + orv::kRecordSize, b.rx, heights.base, b.ry, attribute);
    edge_steps::appendRecords(ctx, bytes, 2 * orv::kRecordSize);
  } else {
    edge_steps::putRecord(bytes, b.rx, heights.base, b.ry, attribute);
    edge_steps::appendRecords(ctx, bytes, orv::kRecordSize);
  }
  ctx.chainOpen = continues != 0 ? 1 : 0;
  return 1;
}

// A point of a row, in block or drawing coordinates.
struct RowPoint {
  float x, y;
};

// The point on a circle cx + radius * cosine, cy + radius * sine, each
// coordinate rounded to float: the float of each scalar sum, the two sums
// side by side and rounded by one conversion of the pair, where no
// optimiser joins two roundings into none (tests/point_placer_test.cpp
// compares it with the sums one at a time).
inline RowPoint circlePoint(const PointPlacer::Pair& centre, const PointPlacer::Pair& radii,
                            double cosine, double sine) {
  const PointPlacer::Pair turn = {cosine, sine};
  const PointPlacer::FloatPair f =
      __builtin_convertvector(centre + radii * turn, PointPlacer::FloatPair);
  return RowPoint{f[0], f[1]};
}

// Sends the edges from point to point of a row of `count` >= 1 points,
// pointAt(i) giving the i-th as a RowPoint, each as emitEdge sends it: every
// edge continues the chain but the last, which continues by `lastContinues`.
// Returns what the last edge returns (1 for a single point). With
// `closeAt`, the zero-length edge from that point to itself follows, ending
// the chain (continues 0), and its result is returned. On a tilted plane or
// inside an instance placed in space each edge goes through emitEdge itself.
template <class PointAt>
int16_t emitRow(ConversionContext& ctx, int count, const PointAt& pointAt, int16_t color,
                int16_t lineType, double elevation, double thickness, int16_t lastContinues,
                const RowPoint* closeAt = nullptr) {
  int16_t result = 1;
  if (ctx.plane.tilted || ctx.transform.spatial) {
    RowPoint p = pointAt(0);
    float xs[2] = {0.0f, p.x};
    float ys[2] = {0.0f, p.y};
    for (int i = 1; i < count; ++i) {
      p = pointAt(i);
      xs[0] = xs[1];
      ys[0] = ys[1];
      xs[1] = p.x;
      ys[1] = p.y;
      result = emitEdge(ctx, xs, ys, color, lineType, elevation, thickness,
                        i + 1 < count ? 1 : lastContinues);
    }
    if (closeAt != nullptr) {
      const float cx[2] = {closeAt->x, closeAt->x};
      const float cy[2] = {closeAt->y, closeAt->y};
      result = emitEdge(ctx, cx, cy, color, lineType, elevation, thickness, 0);
    }
    return result;
  }
  const PlacedHeights heights = placeHeights(ctx, elevation, thickness);
  const PointPlacer placer(ctx.transform);
  RowPoint p = pointAt(0);
  PlacedPoint from = placer.place(p.x, p.y);
  if (ctx.measuring) {
    for (int i = 1; i < count; ++i) {
      p = pointAt(i);
      const PlacedPoint to = placer.place(p.x, p.y);
      result = measuredEdge(ctx, from, to);
      from = to;
    }
    if (closeAt != nullptr) {
      const PlacedPoint c = placer.place(closeAt->x, closeAt->y);
      result = measuredEdge(ctx, c, c);
    }
    return result;
  }
  for (int i = 1; i < count; ++i) {
    p = pointAt(i);
    const PlacedPoint to = placer.place(p.x, p.y);
    result = drawnEdge(ctx, from, to, heights, color, lineType, i + 1 < count ? 1 : lastContinues);
    from = to;
  }
  if (closeAt != nullptr) {
    const PlacedPoint c = placer.place(closeAt->x, closeAt->y);
    result = drawnEdge(ctx, c, c, heights, color, lineType, 0);
  }
  return result;
}

}  // namespace tarnovex
