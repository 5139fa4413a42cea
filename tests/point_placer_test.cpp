// The point placer takes the x and y of a point through the steps of the
// block transform, the range test and the rounding side by side: it gives
// bit for bit what those give one coordinate at a time.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "entities/block_transform.h"
#include "orv/chain_edges.h"
#include "orv/coordinates.h"

namespace tarnovex {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();
constexpr float kLargest = std::numeric_limits<float>::max();

// What the edge emitter made of a point one coordinate at a time.
PlacedPoint placedOneByOne(const InsertTransform& t, float x, float y) {
  if (t.insideBlock != 0) transformPoint(t, x, y);
  PlacedPoint p;
  p.x = x;
  p.y = y;
  p.inPlan = inCoordinateRangeFloat(x) && inCoordinateRangeFloat(y);
  if (p.inPlan) {
    p.rx = roundInCoordinateRange(x);
    p.ry = roundInCoordinateRange(y);
  }
  return p;
}

// The same float, or NaN both (a NaN's sign and payload reach no record: it
// lies outside the range and the measured box passes over it).
testing::AssertionResult sameFloat(float a, float b) {
  if ((std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << a << " against " << b;
}

TEST(PointPlacer, PlacesAsTheTransformRangeTestAndRoundingDoOneByOne) {
  std::vector<float> values = {0.0f,      -0.0f,      kDenormal, -kDenormal, 1e-38f,   0.5f,
                               -0.5f,     0.49999997f, 1.5f,     -2.5f,      12499.5f, 12500.0f,
                               -12500.0f, 12500.001f, 12501.0f,  25000.0f,   1e30f,    -1e30f,
                               kLargest,  -kLargest,  kInf,      -kInf,      kNaN,     3.0f};
  std::mt19937 random(5);
  std::uniform_real_distribution<float> near(-20.0f, 20.0f);
  std::uniform_real_distribution<float> far(-14000.0f, 14000.0f);
  for (int i = 0; i < 16; ++i) {
    values.push_back(near(random));
    values.push_back(far(random));
  }
  struct Transform {
    bool inside;
    float offsetX, offsetY, baseX, baseY, scaleX, scaleY, rotation;
  };
  const Transform transforms[] = {
      {false, 0, 0, 0, 0, 1, 1, 0},
      {true, 0, 0, 0, 0, 1, 1, 0},
      {true, 0, 0, 0, 0, 1, 1, -0.0f},
      {true, 100.5f, -3.25f, 1.0f, 2.0f, 1, 1, 0.785398f},
      {true, -7.0f, 12000.0f, 0.0f, 0.0f, -1.0f, 1.0f, 1.5707963f},
      {true, 0.25f, 0.75f, -0.5f, 0.5f, 0.5f, -2.0f, 3.14159265f},
      {true, 0, 0, 0, 0, 0.0f, -0.0f, 1.0f},
      {true, 0, 0, 0, 0, 1e30f, 1e-30f, 2.0f},
      {true, 0, 0, kLargest, -kLargest, 2.0f, 2.0f, 0.3f},
      {true, kInf, 0, 0, 0, 1, 1, 0},
      {true, 0, 0, kNaN, 0, 1, 1, 0},
      {true, 0, 0, 0, 0, kNaN, 1, 0},
      {true, 0, 0, 0, 0, 1, kInf, 0.5f},
      {true, 0, 0, 0, 0, 1, 1, kNaN},
      {true, 0, 0, 0, 0, 1, 1, 1e30f},
  };
  for (const Transform& c : transforms) {
    InsertTransform t;
    t.insideBlock = c.inside ? 1 : 0;
    t.offsetX = c.offsetX;
    t.offsetY = c.offsetY;
    t.baseX = c.baseX;
    t.baseY = c.baseY;
    t.scaleX = c.scaleX;
    t.scaleY = c.scaleY;
    t.rotation = c.rotation;
    updateRotation(t);
    const PointPlacer placer(t);
    for (const float x : values) {
      for (const float y : values) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offsetX << " " << c.offsetY << " base "
                                        << c.baseX << " " << c.baseY << " scale " << c.scaleX
                                        << " " << c.scaleY << " rotation " << c.rotation
                                        << ", point " << x << " " << y);
        const PlacedPoint side = placer.place(x, y);
        const PlacedPoint one = placedOneByOne(t, x, y);
        ASSERT_TRUE(sameFloat(side.x, one.x));
        ASSERT_TRUE(sameFloat(side.y, one.y));
        ASSERT_EQ(side.inPlan, one.inPlan);
        ASSERT_EQ(side.rx, one.rx);
        ASSERT_EQ(side.ry, one.ry);
      }
    }
  }
}

// Four corners placed side by side are what placing each gives: in the
// range when all four are, with the same rounded coordinates, snapped to
// their floats.
TEST(PointPlacer, FourCornersAsEachPlaced) {
  std::vector<float> values = {0.0f,      -0.0f,      kDenormal,  -kDenormal, 1e-38f,    0.5f,
                               -0.5f,     0.49999997f, 1.5f,      -2.5f,      12499.5f,  -12499.5f,
                               12500.0f,  -12500.0f,  12500.001f, 12501.0f,   25000.0f,  1e30f,
                               -1e30f,    kLargest,   -kLargest,  kInf,       -kInf,     kNaN,
                               -kNaN,     3.0f,       -7.5f,      4096.5f,    -4095.5f,  12499.499f};
  std::mt19937 random(13);
  std::uniform_real_distribution<float> near(-20.0f, 20.0f);
  std::uniform_real_distribution<float> far(-14000.0f, 14000.0f);
  for (int i = 0; i < 16; ++i) {
    values.push_back(near(random));
    values.push_back(far(random));
  }
  const PointPlacer placer{InsertTransform{}};
  std::uniform_int_distribution<size_t> pick(0, values.size() - 1);
  for (int n = 0; n < 100000; ++n) {
    float xs[4], ys[4];
    // Mostly values in range, so that the rounding is compared often.
    const bool inRangeOnly = n % 2 == 0;
    for (int k = 0; k < 4; ++k) {
      do {
        xs[k] = values[pick(random)];
        ys[k] = values[pick(random)];
      } while (inRangeOnly && !(inCoordinateRangeFloat(xs[k]) && inCoordinateRangeFloat(ys[k])));
    }
    int16_t rx[4], ry[4];
    float sx[4], sy[4];
    const bool placed = placeCorners(xs, ys, rx, ry, sx, sy);
    bool all = true;
    for (int k = 0; k < 4; ++k) all = all && placer.place(xs[k], ys[k]).inPlan;
    SCOPED_TRACE(testing::Message() << xs[0] << " " << ys[0] << ", " << xs[1] << " " << ys[1]
                                    << ", " << xs[2] << " " << ys[2] << ", " << xs[3] << " "
                                    << ys[3]);
    ASSERT_EQ(placed, all);
    if (!placed) continue;
    for (int k = 0; k < 4; ++k) {
      const PlacedPoint p = placer.place(xs[k], ys[k]);
      ASSERT_EQ(rx[k], p.rx);
      ASSERT_EQ(ry[k], p.ry);
      ASSERT_TRUE(sameFloat(sx[k], static_cast<float>(p.rx)));
      ASSERT_TRUE(sameFloat(sy[k], static_cast<float>(p.ry)));
    }
  }
}


// A point on a circle, its pair of sums rounded to floats by one conversion,
// is the float of each scalar sum, bit for bit, on awkward centres, radii and
// steps: signed zeros, denormals, huge values, infinities and NaN.
TEST(CirclePoint, IsTheFloatOfEachSumTakenOneAtATime) {
  constexpr double kDoubleNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kDoubleInf = std::numeric_limits<double>::infinity();
  constexpr double kDoubleDenormal = std::numeric_limits<double>::denorm_min();
  const std::vector<double> centres = {0.0,     -0.0,   kDoubleDenormal, 1e-310, 0.3,
                                       1000000.3, -12345.678, 3.4028235e38, 1e300,
                                       -1e300,  kDoubleInf, -kDoubleInf, kDoubleNaN};
  const std::vector<double> radii = {0.0,  -0.0,   kDoubleDenormal, 1.0,  40.0,       -3.5,
                                     1e39, 1e300,  kDoubleInf,      -kDoubleInf, kDoubleNaN};
  const std::vector<float> steps = {0.0f,  -0.0f,     kDenormal, -kDenormal, 1.0f,  -1.0f,
                                    0.5f,  0.70710677f, -0.9848077f, kLargest, kInf,  kNaN};
  for (const double cx : centres) {
    for (const double cy : {centres[4], -cx}) {
      const PointPlacer::Pair centre = {cx, cy};
      for (const double radius : radii) {
        const PointPlacer::Pair pair = {radius, radius};
        for (const float c : steps) {
          for (const float s : steps) {
            SCOPED_TRACE(testing::Message() << cx << " " << cy << " " << radius << " " << c << " "
                                            << s);
            const RowPoint p = circlePoint(centre, pair, c, s);
            ASSERT_TRUE(sameFloat(p.x, static_cast<float>(cx + radius * c)));
            ASSERT_TRUE(sameFloat(p.y, static_cast<float>(cy + radius * s)));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarnovex
