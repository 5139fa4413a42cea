#include "entities/arc_tessellation.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "app/conversion_context.h"
#include "entities/measured_pieces.h"
#include "orv/chain_edges.h"

namespace tarnovex {

namespace {

constexpr double kDegreesToRadians = 0.0174532;
constexpr double kFullTurn = 6.2831853;

// While measuring, an arc (not on a tilted plane) whose every point lies
// strictly inside the extents measured so far leaves them as they are: its
// points need not be computed. Each point is the float of cx + radius * c, c
// a float cosine or sine in [-1, 1]; |radius * c| <= |radius| and every
// rounding keeps order, so the point lies between the floats of cx - |radius|
// and cx + |radius| (the same for y). Inside a block instance those bounds are
// in block coordinates, and the points are carried by the instance's
// transform: the corners of that box carried the same way bound them. A
// value that is not a number fails every comparison: such an arc is drawn.
bool cannotWidenMeasured(const ConversionContext& ctx, double cx, double cy, double radius) {
  if (!ctx.measuring || !ctx.run.passOverArcs || ctx.plane.tilted || ctx.transform.spatial) {
    return false;
  }
  const ExtentBox& box = ctx.measured;
  const double r = std::fabs(radius);
  const float minX = static_cast<float>(cx - r);
  const float maxX = static_cast<float>(cx + r);
  const float minY = static_cast<float>(cy - r);
  const float maxY = static_cast<float>(cy + r);
  if (ctx.transform.insideBlock != 0) {
    return ctx.run.passOverInstanceArcs &&
           carriedCornersInsideMeasured(ctx.transform, minX, minY, maxX, maxY, box);
  }
  return minX > box.minX && maxX < box.maxX && minY > box.minY && maxY < box.maxY;
}

}  // namespace

int16_t tessellateArcDegrees(ConversionContext& ctx, double cx, double cy, double radius,
                             float angles[2], int16_t color, int16_t lineType, double elevation,
                             double thickness) {
  if (angles[0] >= angles[1]) angles[1] = static_cast<float>(angles[1] + 360.0);
  if (cannotWidenMeasured(ctx, cx, cy, radius)) return 1;
  const double a0 = angles[0] * kDegreesToRadians;
  const double a1 = angles[1] * kDegreesToRadians;
  const double d = a1 - a0;
  const int16_t n = ctx.run.circleSegments;

  // The angles are compared bit for bit: -0 equals 0 but has a sine of its
  // own.
  ArcAngleCache& cache = ctx.arcAngles;
  const uint64_t startBits = std::bit_cast<uint64_t>(a0);
  const uint64_t endBits = std::bit_cast<uint64_t>(a1);
  if (!cache.valid || std::bit_cast<uint64_t>(cache.a0) != startBits ||
      std::bit_cast<uint64_t>(cache.a1) != endBits || cache.segments != n || n > 36) {
    cache.valid = n <= 36;
    cache.a0 = a0;
    cache.a1 = a1;
    cache.segments = n;
    const bool keepable = n >= 1 && n <= 36;
    ArcAngleCache::Kept* kept = keepable ? cache.place(startBits, endBits, n, false) : nullptr;
    if (kept != nullptr && ArcAngleCache::holds(*kept, startBits, endBits, n, false)) {
      kept->used = true;
      std::memcpy(cache.cosines, kept->cosines, sizeof cache.cosines);
      std::memcpy(cache.sines, kept->sines, sizeof cache.sines);
    } else {
      cache.cosines[0] = static_cast<float>(std::cos(a0));
      cache.sines[0] = static_cast<float>(std::sin(a0));
      for (int16_t i = 1; i <= n && i <= 36; ++i) {
        const double angle = static_cast<float>(a0 + i * d / n);
        cache.cosines[i] = static_cast<float>(std::cos(angle));
        cache.sines[i] = static_cast<float>(std::sin(angle));
      }
      if (kept != nullptr && ArcAngleCache::yields(*kept)) {
        *kept = ArcAngleCache::Kept{startBits, endBits, n, false, true, false, {}, {}};
        std::memcpy(kept->cosines, cache.cosines, sizeof cache.cosines);
        std::memcpy(kept->sines, cache.sines, sizeof cache.sines);
      }
    }
  }

  // The points on the arc, each the end of one edge and the start of the next.
  const PointPlacer::Pair centre = {cx, cy};
  const PointPlacer::Pair radii = {radius, radius};
  const auto pointAt = [&](int i) {
    return circlePoint(centre, radii, cache.cosines[i], cache.sines[i]);
  };
  const int points = n < 1 ? 1 : (n <= 36 ? n : 36) + 1;
  // The zero-length edge (0,0)-(0,0) closes the open chain with the end mark.
  const RowPoint origin{0.0f, 0.0f};
  return emitRow(ctx, points, pointAt, color, lineType, elevation, thickness, 1, &origin);
}

int16_t tessellateArcRadians(ConversionContext& ctx, double cx, double cy, double radius,
                             double angles[2], double cosStart, double sinStart, double cosEnd,
                             double sinEnd, int16_t color, int16_t lineType, double elevation,
                             double thickness) {
  if (angles[0] >= angles[1]) angles[1] += kFullTurn;
  const double d = angles[1] - angles[0];
  const int16_t n = ctx.run.circleSegments;

  // The steps between the two ends, as kept for these angles or computed now.
  const uint64_t startBits = std::bit_cast<uint64_t>(angles[0]);
  const uint64_t endBits = std::bit_cast<uint64_t>(angles[1]);
  const bool keepable = n >= 2 && n <= 37;
  ArcAngleCache::Kept* kept =
      keepable ? ctx.arcAngles.place(startBits, endBits, n, true) : nullptr;
  if (kept != nullptr && ArcAngleCache::holds(*kept, startBits, endBits, n, true)) {
    kept->used = true;
  } else if (kept != nullptr && !ArcAngleCache::yields(*kept)) {
    kept = nullptr;
  } else if (kept != nullptr) {
    kept->valid = false;
    kept->used = false;
    for (int16_t i = 1; i < n; ++i) {
      const double angle = angles[0] + i * d / n;
      kept->cosines[i] = static_cast<float>(std::cos(angle));
      kept->sines[i] = static_cast<float>(std::sin(angle));
    }
    kept->start = startBits;
    kept->end = endBits;
    kept->segments = n;
    kept->radians = true;
    kept->valid = true;
  }

  // The start, the steps between the two ends and the end: n + 1 points, or
  // the two ends alone when there are no steps.
  const int last = n < 1 ? 1 : n;
  const PointPlacer::Pair centre = {cx, cy};
  const PointPlacer::Pair radii = {radius, radius};
  const auto pointAt = [&](int i) {
    float cosine;
    float sine;
    if (i == 0) return circlePoint(centre, radii, cosStart, sinStart);
    if (i == last) return circlePoint(centre, radii, cosEnd, sinEnd);
    if (kept != nullptr) {
      cosine = kept->cosines[i];
      sine = kept->sines[i];
    } else {
      const double angle = angles[0] + i * d / n;
      cosine = static_cast<float>(std::cos(angle));
      sine = static_cast<float>(std::sin(angle));
    }
    return circlePoint(centre, radii, cosine, sine);
  };
  return emitRow(ctx, last + 1, pointAt, color, lineType, elevation, thickness, 0);
}

}  // namespace tarnovex
