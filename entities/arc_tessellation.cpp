#include "entities/arc_tessellation.h"

#include <bit>
#include <cmath>

#include "app/conversion_context.h"
#include "orv/edge_records.h"

namespace tarnovex {

namespace {

constexpr double kDegreesToRadians = 0.0174532;
constexpr double kFullTurn = 6.2831853;

}  // namespace

int16_t tessellateArcDegrees(ConversionContext& ctx, double cx, double cy, double radius,
                             float angles[2], int16_t color, int16_t lineType, double elevation,
                             double thickness) {
  if (angles[0] >= angles[1]) angles[1] = static_cast<float>(angles[1] + 360.0);
  const double a0 = angles[0] * kDegreesToRadians;
  const double a1 = angles[1] * kDegreesToRadians;
  const double d = a1 - a0;
  const int16_t n = ctx.run.circleSegments;

  // The angles are compared bit for bit: -0 equals 0 but has a sine of its
  // own.
  ArcAngleCache& cache = ctx.arcAngles;
  if (!cache.valid || std::bit_cast<uint64_t>(cache.a0) != std::bit_cast<uint64_t>(a0) ||
      std::bit_cast<uint64_t>(cache.a1) != std::bit_cast<uint64_t>(a1) || cache.segments != n ||
      n > 36) {
    cache.valid = n <= 36;
    cache.a0 = a0;
    cache.a1 = a1;
    cache.segments = n;
    cache.cosines[0] = static_cast<float>(std::cos(a0));
    cache.sines[0] = static_cast<float>(std::sin(a0));
    for (int16_t i = 1; i <= n && i <= 36; ++i) {
      const double angle = static_cast<float>(a0 + i * d / n);
      cache.cosines[i] = static_cast<float>(std::cos(angle));
      cache.sines[i] = static_cast<float>(std::sin(angle));
    }
  }

  float xs[2];
  float ys[2];
  xs[1] = static_cast<float>(cx + radius * cache.cosines[0]);
  ys[1] = static_cast<float>(cy + radius * cache.sines[0]);
  for (int16_t i = 1; i <= n && i <= 36; ++i) {
    xs[0] = xs[1];
    ys[0] = ys[1];
    xs[1] = static_cast<float>(cx + radius * cache.cosines[i]);
    ys[1] = static_cast<float>(cy + radius * cache.sines[i]);
    emitEdge(ctx, xs, ys, color, lineType, elevation, thickness, 1);
  }
  // The zero-length edge closes the open chain with the end mark.
  const float origin[2] = {0.0f, 0.0f};
  return emitEdge(ctx, origin, origin, color, lineType, elevation, thickness, 0);
}

int16_t tessellateArcRadians(ConversionContext& ctx, double cx, double cy, double radius,
                             double angles[2], double cosStart, double sinStart, double cosEnd,
                             double sinEnd, int16_t color, int16_t lineType, double elevation,
                             double thickness) {
  if (angles[0] >= angles[1]) angles[1] += kFullTurn;
  const double d = angles[1] - angles[0];
  const int16_t n = ctx.run.circleSegments;

  float xs[2];
  float ys[2];
  xs[1] = static_cast<float>(cx + radius * cosStart);
  ys[1] = static_cast<float>(cy + radius * sinStart);
  for (int16_t i = 1; i < n; ++i) {
    const double angle = angles[0] + i * d / n;
    xs[0] = xs[1];
    ys[0] = ys[1];
    xs[1] = static_cast<float>(cx + radius * static_cast<float>(std::cos(angle)));
    ys[1] = static_cast<float>(cy + radius * static_cast<float>(std::sin(angle)));
    emitEdge(ctx, xs, ys, color, lineType, elevation, thickness, 1);
  }
  xs[0] = xs[1];
  ys[0] = ys[1];
  xs[1] = static_cast<float>(cx + radius * cosEnd);
  ys[1] = static_cast<float>(cy + radius * sinEnd);
  return emitEdge(ctx, xs, ys, color, lineType, elevation, thickness, 0);
}

}  // namespace tarnovex
