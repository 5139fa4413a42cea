#pragma once
// Circles and arcs as circleSegments equal-angle edges through emitEdge.

#include <cstdint>
#include <memory>
#include <new>

namespace tarnovex {

struct ConversionContext;

// The single-precision cosines and sines of the last degree arc's angles:
// every CIRCLE (and every arc with the same angles) cuts the same angles, so
// they are computed once. Holds exactly what std::cos and std::sin give.
// Besides, the steps of earlier arcs, degree and radian arcs alike, are kept
// by their angles (compared bit for bit): the arcs of a block come again at
// every instance of it. The table of kept steps takes its memory at the first
// arc (without it, nothing is kept); a thread converting parts of the
// drawing keeps fewer (one of many such threads) and lends them to the part
// it converts.
struct ArcAngleCache {
  double a0 = 0.0;
  double a1 = 0.0;
  int16_t segments = 0;
  bool valid = false;
  float cosines[37] = {};
  float sines[37] = {};

  struct Kept {
    uint64_t start = 0;  // the bits of the start and end angles
    uint64_t end = 0;
    int16_t segments = 0;
    bool radians = false;
    bool valid = false;
    bool used = false;  // found again since it was kept
    float cosines[37];
    float sines[37];
  };
  static constexpr int kKeptBits = 8;
  static constexpr int kCompactKeptBits = 6;
  static constexpr int kThreadKeptBits = 7;

  explicit ArcAngleCache(int keptBits = kKeptBits) : keptBits_(keptBits) {}

  // The place of an arc's steps among the kept ones (a hash of its key), or
  // nullptr when the table's memory cannot be had.
  Kept* place(uint64_t start, uint64_t end, int16_t steps, bool radians) {
    if (!kept_) {
      kept_.reset(new (std::nothrow) Kept[size_t{1} << keptBits_]);
      if (!kept_) return nullptr;
    }
    uint64_t h = start * 0x9E3779B97F4A7C15ull ^ end * 0xC2B2AE3D27D4EB4Full ^
                 (static_cast<uint64_t>(static_cast<uint16_t>(steps)) << 1) ^ (radians ? 1u : 0u);
    h ^= h >> 29;
    return &kept_[(h * 0xBF58476D1CE4E5B9ull) >> (64 - keptBits_)];
  }
  static bool holds(const Kept& k, uint64_t start, uint64_t end, int16_t steps, bool radians) {
    return k.valid && k.start == start && k.end == end && k.segments == steps &&
           k.radians == radians;
  }
  // Whether the steps of another arc may take the place of `k`: an entry
  // found again since it was kept is kept once more (it loses that mark
  // instead), so that arcs seen once, as a drawing's own arcs mostly are, do
  // not push out the arcs of a block that every instance draws again.
  static bool yields(Kept& k) {
    if (!k.valid || !k.used) return true;
    k.used = false;
    return false;
  }

 private:
  int keptBits_;
  std::unique_ptr<Kept[]> kept_;
};

// Angles in degrees; angles[1] is raised by 360 in place when start >= end.
// Ends the chain with the zero-length edge (0,0)-(0,0). Returns the result of
// the last emitEdge call.
int16_t tessellateArcDegrees(ConversionContext& ctx, double cx, double cy, double radius,
                             float angles[2], int16_t color, int16_t lineType, double elevation,
                             double thickness);

// Angles in radians; angles[1] is raised by 6.2831853 in place when
// start >= end. The first and last points come from the given directions.
int16_t tessellateArcRadians(ConversionContext& ctx, double cx, double cy, double radius,
                             double angles[2], double cosStart, double sinStart, double cosEnd,
                             double sinEnd, int16_t color, int16_t lineType, double elevation,
                             double thickness);

}  // namespace tarnovex
