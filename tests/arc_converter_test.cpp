// CIRCLE and ARC through the degree tessellator; the radian tessellator.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "entities/arc_tessellation.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

std::vector<std::string> circle(double r, std::vector<std::string> extra = {}) {
  std::vector<std::string> g = {"0", "CIRCLE", "8", "0", "10", "100", "20", "200", "40",
                                std::to_string(r)};
  g.insert(g.end(), extra.begin(), extra.end());
  return g;
}

TEST(ConvertCircle, ThinCircleIsOneChainOf25Records) {
  const auto r = entityRecords(circle(10));
  ASSERT_EQ(r.size(), 25u);
  EXPECT_EQ(r[0], rec(110, 0, 200, 2, 0, 13));
  for (size_t i = 1; i < 24; ++i) EXPECT_EQ(r[i].attribute >> 8, 4) << i;
  EXPECT_EQ(r[24].attribute >> 8, 6);  // the end mark
  EXPECT_EQ(r[6], rec(100, 0, 210, 4, 0, 13));  // a quarter turn
  EXPECT_EQ(r[24].x, 110);
}

TEST(ConvertCircle, ThickCircleIs24Faces) {
  const auto r = entityRecords(circle(10, {"39", "5"}));
  EXPECT_EQ(r.size(), 24u * 6u);
}

TEST(ConvertCircle, ThreeSegmentsMakeATriangle) {
  RunSetup setup = unitScale();
  setup.settings.circleSegments = 3;
  const auto r = entityRecords(circle(100), {{"0", 7}}, {}, setup);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].x, 200);
  EXPECT_EQ(r[1].x, 50);   // 120 degrees
  EXPECT_EQ(r[1].y, 287);
  EXPECT_EQ(r[2].y, 113);  // 240 degrees
}

TEST(ConvertCircle, RadiusZeroWritesNothing) { EXPECT_TRUE(entityRecords(circle(0)).empty()); }

TEST(ConvertCircle, LargeCircleEndsShortOfItsStart) {
  // The factor 0.0174532 leaves the last angle 0.0000333 short of a full
  // turn: with radius 10000 the last point lies 0.33 units below the first,
  // and with the centre at y = -0.4 the two round one unit apart.
  const auto r = entityRecords({"0", "CIRCLE", "8", "0", "10", "0", "20", "-0.4", "40", "10000"});
  ASSERT_EQ(r.size(), 25u);
  EXPECT_EQ(r.front(), rec(10000, 0, 0, 2, 0, 13));
  EXPECT_EQ(r.back(), rec(10000, 0, -1, 6, 0, 13));
}

TEST(ConvertCircle, UnknownLayerWritesNothingAndTheNextEntityConverts) {
  const auto r = entityRecords({"0", "CIRCLE", "8", "NOWHERE", "10", "0", "20", "0", "40", "10",
                                "0", "LINE", "8", "0", "10", "0", "20", "0", "11", "5", "21", "0"});
  EXPECT_EQ(r, (std::vector<Record>{rec(0, 0, 0, 2, 0, 13), rec(5, 0, 0, 6, 0, 13)}));
}

TEST(ConvertArc, EdgesOutsideTheRangeSplitTheChain) {
  // From 240 to 120 degrees through 0 around (12400, 0), radius 150, in 8
  // edges of 30 degrees: the points at 330, 0 and 30 degrees lie beyond
  // x = 12500. The first chain ends with the end mark at 300 degrees, a new
  // one starts at 60 degrees.
  RunSetup setup = unitScale();
  setup.settings.circleSegments = 8;
  const auto r = entityRecords({"0", "ARC", "8", "0", "10", "12400", "20", "0", "40", "150", "50",
                                "240", "51", "120"},
                               {{"0", 7}}, {}, setup);
  EXPECT_EQ(r, (std::vector<Record>{rec(12325, 0, -130, 2, 0, 13), rec(12400, 0, -150, 4, 0, 13),
                                    rec(12475, 0, -130, 6, 0, 13), rec(12475, 0, 130, 2, 0, 13),
                                    rec(12400, 0, 150, 4, 0, 13), rec(12325, 0, 130, 6, 0, 13)}));
}

TEST(ConvertArc, AngleCases) {
  struct Case {
    const char* start;
    const char* end;
    Record first, last;
  };
  RunSetup setup = unitScale();
  setup.settings.circleSegments = 4;
  const Case cases[] = {
      {"0", "90", rec(200, 0, 200, 2, 0, 13), rec(100, 0, 300, 6, 0, 13)},
      {"270", "90", rec(100, 0, 100, 2, 0, 13), rec(100, 0, 300, 6, 0, 13)},
      {"90", "90", rec(100, 0, 300, 2, 0, 13), rec(100, 0, 300, 6, 0, 13)},  // full circle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    const auto r = entityRecords({"0", "ARC", "8", "0", "10", "100", "20", "200", "40", "100",
                                  "50", c.start, "51", c.end},
                                 {{"0", 7}}, {}, setup);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r.front(), c.first);
    EXPECT_EQ(r.back(), c.last);
  }
}

TEST(ConvertArc, RaisedEndAngleCarriesOverToTheNextArc) {
  // The first arc raises its end angle 10 to 370; the second, without group
  // 51, then runs from 0 to 370 rather than making a full turn from 0 to 10.
  RunSetup setup = unitScale();
  setup.settings.circleSegments = 4;
  const auto r = entityRecords({"0", "ARC", "8", "0", "10", "0", "20", "0", "40", "100", "50",
                                "350", "51", "10", "0", "ARC", "8", "0", "50", "0"},
                               {{"0", 7}}, {}, setup);
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r[5], rec(100, 0, 0, 2, 0, 13));
  EXPECT_EQ(r[9], rec(98, 0, 17, 6, 0, 13));  // 370 degrees, by the 0.0174532 factor
}

TEST(TessellateArcDegrees, KeptCosinesAndSinesAreThoseOfTheCurrentAngles) {
  // One context converts the arcs one after another; for each, a fresh
  // context computes the same arc from nothing. -0 is an angle of its own:
  // its sine is -0.
  struct Arc {
    float start, end;
    int16_t segments;
  };
  const Arc arcs[] = {{0, 360, 24}, {0, 360, 24}, {-0.0f, 360, 24}, {0, 360, 24},
                      {0, 90, 24},  {0, 90, 4},   {350, 10, 4},     {0, 360, 36}};
  ContextHarness shared;
  for (const Arc& a : arcs) {
    SCOPED_TRACE(testing::Message() << a.start << " to " << a.end << ", " << a.segments);
    ContextHarness fresh;
    for (ContextHarness* h : {&shared, &fresh}) {
      h->ctx->run.circleSegments = a.segments;
      float angles[2] = {a.start, a.end};
      tessellateArcDegrees(*h->ctx, 0, 0, 10, angles, 3, 0, 0, 0);
    }
    const ArcAngleCache& kept = shared.ctx->arcAngles;
    const ArcAngleCache& computed = fresh.ctx->arcAngles;
    for (int i = 0; i <= a.segments; ++i) {
      EXPECT_EQ(std::bit_cast<uint32_t>(kept.cosines[i]), std::bit_cast<uint32_t>(computed.cosines[i]))
          << i;
      EXPECT_EQ(std::bit_cast<uint32_t>(kept.sines[i]), std::bit_cast<uint32_t>(computed.sines[i]))
          << i;
    }
  }
}

TEST(TessellateArcRadians, EndsExactlyOnTheGivenDirection) {
  ContextHarness h;
  h.ctx->run.circleSegments = 4;
  double angles[2] = {0.0, 3.14159265};
  EXPECT_EQ(tessellateArcRadians(*h.ctx, 0, 0, 100, angles, 1, 0, -1, 0, 3, 0, 0, 0), 1);
  const auto r = h.written();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0], rec(100, 0, 0, 2, 0, 9));
  EXPECT_EQ(r[2], rec(0, 0, 100, 4, 0, 9));
  EXPECT_EQ(r[4], rec(-100, 0, 0, 6, 0, 9));
  double reversed[2] = {1.0, 0.5};
  tessellateArcRadians(*h.ctx, 0, 0, 100, reversed, 1, 0, 1, 0, 3, 0, 0, 0);
  EXPECT_DOUBLE_EQ(reversed[1], 0.5 + 6.2831853);
}

}  // namespace
}  // namespace tarnovex::test
