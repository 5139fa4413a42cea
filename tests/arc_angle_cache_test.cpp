// The cosines and sines kept for the angles of earlier arcs give the records
// that computing them anew gives, for degree and radian arcs alike.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "entities/arc_tessellation.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// One arc to draw; radians selects the tessellator and the unit of both angles.
struct Arc {
  bool radians;
  double start, end;
  int16_t segments;
};

// Converts the arc on the given context; returns the bytes it wrote.
std::string draw(ContextHarness& h, const Arc& arc) {
  // The sink keeps the output of earlier arcs, so only what follows this size belongs to the
  // current one.
  const size_t before = h.sink.bytes().size();
  h.ctx->run.circleSegments = arc.segments;
  if (arc.radians) {
    // A local copy, because the tessellator may raise the end angle by a full turn; the listed arc
    // must stay unchanged for later rounds.
    double angles[2] = {arc.start, arc.end};
    tessellateArcRadians(*h.ctx, 10, -20, 1000, angles, std::cos(arc.start), std::sin(arc.start),
                         std::cos(arc.end), std::sin(arc.end), 3, 0, 0, 0);
  } else {
    float angles[2] = {static_cast<float>(arc.start), static_cast<float>(arc.end)};
    tessellateArcDegrees(*h.ctx, 10, -20, 1000, angles, 3, 0, 0, 0);
  }
  return h.sink.bytes().substr(before);
}

TEST(ArcAngleCache, KeptStepsGiveTheRecordsOfFreshOnes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double denormal = std::numeric_limits<double>::denorm_min();
  // Neighbouring entries differ in one respect, such as the segment count or the sign of zero. 0
  // and -0 compare equal yet have sines of different sign, and NaN does not even equal itself.
  std::vector<Arc> arcs = {
      {false, 0, 360, 24},       {false, -0.0, 360, 24},   {false, 0, 360, 36},
      {false, 350, 10, 24},      {false, 90, 90, 24},      {false, 0, 90, 3},
      {false, nan, 90, 24},      {false, 0, nan, 24},      {false, 1e30, 2e30, 24},
      {false, denormal, 45, 24}, {false, -denormal, 45, 24}, {false, 3.4e38, -3.4e38, 8},
      {false, 0, inf, 24},       {true, 0, 3.14159265, 24}, {true, -0.0, 3.14159265, 24},
      {true, 1.0, 0.5, 24},      {true, 0, 3.14159265, 3},  {true, nan, 1, 24},
      {true, 0, nan, 24},        {true, 1e300, 2e300, 24},  {true, denormal, 1, 24},
      {true, -denormal, 1, 24},  {true, 0, inf, 24},        {true, 2, 2, 36},
  };
  // Enough other arcs to make kept ones give up their places.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> angle(-720.0, 720.0);
  // Every third arc is in radians, its range scaled to about -12.57 to 12.57; segment counts run
  // from 3 to 36.
  for (int n = 0; n < 300; ++n) {
    const bool radians = n % 3 == 0;
    const double scale = radians ? 0.0174532 : 1.0;
    arcs.push_back({radians, angle(random) * scale, angle(random) * scale,
                    static_cast<int16_t>(3 + n % 34)});
  }
  // Lives through all rounds, so that later arcs meet the steps kept from earlier ones.
  ContextHarness shared;
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < arcs.size(); ++i) {
      // The 324 arcs and the stride 7 share no factor, so each round draws every arc once, in an
      // order shifted by one: 0, 7, 14, then 1, 8, 15.
      const Arc& arc = arcs[(i * 7 + static_cast<size_t>(round)) % arcs.size()];
      SCOPED_TRACE(testing::Message() << (arc.radians ? "radians " : "degrees ") << arc.start
                                      << " to " << arc.end << ", " << arc.segments << " segments");
      // A new context has no kept steps, so its bytes serve as the reference.
      ContextHarness fresh;
      const std::string expected = draw(fresh, arc);
      // Compared inside ASSERT_TRUE so that a failure does not print the raw record bytes; the
      // trace above names the arc.
      ASSERT_TRUE(draw(shared, arc) == expected);
    }
  }
}

}  // namespace
}  // namespace tarnovex::test
