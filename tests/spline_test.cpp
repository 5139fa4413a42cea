// SPLINE (-M): one chain along the curve, flattened as finely as a circle of
// -C edges turns, closed when the spline is; bad curves name their line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/carried_state.h"
#include "dxf/group_reader.h"
#include "entities/entity_reader.h"
#include "entities/spline_converter.h"
#include "tests/modern_fixture.h"
#include "tests/text_context.h"

namespace tarnovex::test {
namespace {

// Layer "0" has colour 7: colour code 13.
Record start(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 2, 0, 13); }
// The fourth argument is the record kind, which the long-chain test below reads back as attribute
// >> 8: 2 opens a chain, 4 carries it on, 6 ends it. All three helpers fix the height at 0, so
// they serve only for curves drawn at that height.
Record next(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 4, 0, 13); }
Record end(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 6, 0, 13); }

// A SPLINE as current writers put it: normal, flags, degree, the three
// counts, tolerances, then knots, weights, control points and fit points.
Groups spline(const std::string& flags, const std::string& degree, const Groups& data,
              const std::string& normalZ = "1.0") {
  // The counts 72, 73 and 74 stay 0 whatever the data holds, so the expected curves come out only
  // when the converter goes by the groups it meets, not by the announced numbers.
  Groups g = {"210", "0.0", "220", "0.0", "230", normalZ, "70", flags, "71", degree, "72", "0",
              "73", "0", "74", "0", "42", "0.0000001", "43", "0.0000001"};
  // The data must follow the header: BadCurvesNameTheirLine looks for the first line equal to its
  // marker, and the degree has to come before any knot or weight with the same text.
  g.insert(g.end(), data.begin(), data.end());
  return modernEntity("SPLINE", "0", "AcDbSpline", g);
}

// The y and z codes are derived from the x code: "10" gives control points in 10/20/30, "11" gives
// fit points in 11/21/31. Every z is 0.0, which keeps the curve flat.
Groups points(std::initializer_list<std::pair<const char*, const char*>> xy, const char* code = "10") {
  Groups g;
  const std::string x = code;
  const std::string y = std::to_string(std::stoi(x) + 10);
  const std::string z = std::to_string(std::stoi(x) + 20);
  for (const auto& [px, py] : xy) g.insert(g.end(), {x, px, y, py, z, "0.0"});
  return g;
}

Groups knots(std::initializer_list<const char*> values) {
  Groups g;
  for (const char* v : values) g.insert(g.end(), {"40", v});
  return g;
}

// The number of edges to a full circle sets the angle an edge may turn: 4 gives 90 degrees, which
// keeps the expected lists short enough to work out by hand.
RunSetup segments(int16_t n) {
  RunSetup setup = modernScale();
  setup.settings.circleSegments = n;
  return setup;
}

// At the middle of the knot range the quadratic weighs its points 1/4, 1/2, 1/4: x = 50 + 50 = 100
// and y = 200 / 2 = 100. That is the point (100, 100) expected wherever the arch is drawn in 2
// edges.
const Groups kArch = joined({knots({"0", "0", "0", "1", "1", "1"}),
                             points({{"0.0", "0.0"}, {"100.0", "200.0"}, {"200.0", "0.0"}})});

TEST(Spline, OneChainAlongTheCurve) {
  struct Case {
    const char* what;
    Groups entity;
    std::vector<Record> records;
  };
  // The edge count is the turning divided by 90 degrees, rounded up: 127 / 90 gives 2. The flags
  // are bits, so 9 is 8 + 1 (closed) and 12 is 8 + 4 (rational). A curve of degree 1 passes
  // through its control points, so the closed cases show each of them and then the added edge
  // home.
  const Case cases[] = {
      // The control polygon turns 127 degrees: with 4 segments to a circle
      // that is 2 edges.
      {"quadratic arch", spline("8", "2", kArch), {start(0, 0), next(100, 100), end(200, 0)}},
      {"plane normal downwards: drawing coordinates all the same",
       spline("8", "2", kArch, "-1.0"), {start(0, 0), next(100, 100), end(200, 0)}},
      {"closed (flag 1): back to the first point",
       spline("9", "1",
              joined({knots({"0", "0", "1", "2", "3", "3"}),
                      points({{"0.0", "0.0"}, {"100.0", "0.0"}, {"100.0", "100.0"}, {"0.0", "100.0"}})})),
       {start(0, 0), next(100, 0), next(100, 100), next(0, 100), end(0, 0)}},
      {"periodic (flag 2) is closed too",
       spline("2", "1",
              joined({knots({"0", "0", "1", "2", "2"}),
                      points({{"0.0", "0.0"}, {"100.0", "0.0"}, {"100.0", "100.0"}})})),
       {start(0, 0), next(100, 0), next(100, 100), end(0, 0)}},
      // 90 degrees of turning: one edge of 4 to a circle.
      {"rational: a quarter circle",
       spline("12", "2",
              joined({knots({"0", "0", "0", "1", "1", "1"}), {"41", "1.0", "41", "0.7071067811865476", "41", "1.0"},
                      points({{"100.0", "0.0"}, {"100.0", "100.0"}, {"0.0", "100.0"}})})),
       {start(100, 0), end(0, 100)}},
      {"without knots: clamped and uniform",
       spline("8", "2", points({{"0.0", "0.0"}, {"100.0", "200.0"}, {"200.0", "0.0"}})),
       {start(0, 0), next(100, 100), end(200, 0)}},
      {"fit points only: the cubic through them",
       spline("8", "3", points({{"0.0", "0.0"}, {"100.0", "100.0"}, {"200.0", "0.0"}}, "11")),
       {start(0, 0), next(100, 100), end(200, 0)}},
      {"no points: nothing", spline("8", "3", knots({"0", "1"})), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entity, {{"0", 7}}, {}, segments(4)), c.records);
  }
}

// An open chain has one record more than it has edges. With 24 segments an edge may turn 15
// degrees, and 127 / 15 rounds up to 9 edges, 10 records; with 36 it is 10 degrees, 13 edges and
// 14 records.
TEST(Spline, TakesTheCircleSegments) {
  // 127 degrees of turning: 9 edges of 24 to a circle, 13 of 36.
  EXPECT_EQ(modernRecords(spline("8", "2", kArch), {{"0", 7}}, {}, segments(24)).size(), 10u);
  EXPECT_EQ(modernRecords(spline("8", "2", kArch), {{"0", 7}}, {}, segments(36)).size(), 14u);
  // A long spline runs on in chains of 58 edges.
  Groups many = knots({"0", "0"});
  // Degree 1 with 101 control points needs 101 + 1 + 1 = 103 knots: two zeros, 1 to 99, and 100
  // twice. Any other number would be refused as not fitting the degree.
  for (int i = 1; i < 100; ++i) many.insert(many.end(), {"40", std::to_string(i)});
  many.insert(many.end(), {"40", "100", "40", "100"});
  // The y alternates between 0 and 10, so every inner point is a real corner and the curve has 100
  // separate edges.
  for (int i = 0; i <= 100; ++i) {
    many.insert(many.end(), {"10", std::to_string(i * 10), "20", i % 2 ? "10.0" : "0.0", "30", "0.0"});
  }
  const std::vector<Record> r = modernRecords(spline("8", "1", many), {{"0", 7}}, {}, segments(4));
  // 58 edges take records 0 to 58 and the other 42 take records 59 to 101. The total is 102 for
  // 101 points because the point where the chains meet is written twice, as the end of one and the
  // start of the next.
  ASSERT_EQ(r.size(), 102u);
  EXPECT_EQ(r[0].attribute >> 8, 2);
  EXPECT_EQ(r[58].attribute >> 8, 6);
  EXPECT_EQ(r[59].attribute >> 8, 2);
  EXPECT_EQ(r[59].x, r[58].x);
  EXPECT_EQ(r.back().attribute >> 8, 6);
}

TEST(Spline, InABlockWithElevationAndItsLayer) {
  const Groups block = modernBlock("S", spline("8", "2", kArch));
  const Groups insert = modernEntity("INSERT", "0", "AcDbBlockReference",
                                     {"2", "S", "10", "1000.0", "20", "0.0", "30", "0.0", "41", "2.0",
                                      "42", "2.0", "43", "1.0"});
  // The instance doubles the block's x and y and then adds 1000 to x, so the arch's middle (100,
  // 100) lands on (1200, 200). The doubling leaves the number of edges at 2, since the turning
  // does not change with size.
  EXPECT_EQ(modernRecords(insert, {{"0", 7}}, block, segments(4)),
            (std::vector<Record>{start(1000, 0), next(1200, 200), end(1400, 0)}));
  // Without a group 38 a spline whose points share one z lies at that z.
  Groups high = kArch;
  // The search looks at codes and values alike, which works because no value in kArch is the text
  // "30". Stepping by 2 passes the code and its value, so the loop moves on and ends at
  // high.end().
  for (auto z = high.begin(); (z = std::find(z, high.end(), "30")) != high.end(); z += 2) z[1] = "7.0";
  EXPECT_EQ(modernRecords(spline("8", "2", high), {{"0", 7}}, {}, segments(4)),
            (std::vector<Record>{rec(0, 7, 0, 2, 0, 13), rec(100, 7, 100, 4, 0, 13), rec(200, 7, 0, 6, 0, 13)}));
  // Layer colour 3 (code 9), dashed (style 3), at elevation 5.
  const Groups raised = modernEntity("SPLINE", "walls", "AcDbSpline", joined({{"38", "5.0", "71", "2"}, kArch}),
                                     {"6", "DASHED"});
  // The points have z 0.0, yet each record has height 5: group 38 decides the height when it is
  // present.
  EXPECT_EQ(modernRecords(raised, {{"0", 7}, {"walls", 3}}, {}, segments(4)),
            (std::vector<Record>{rec(0, 5, 0, 2, 3, 9), rec(100, 5, 100, 4, 3, 9), rec(200, 5, 0, 6, 3, 9)}));
}

// Points with their own z (groups 10/20/30, or 11/21/31).
Groups spatialPoints(std::initializer_list<std::vector<const char*>> xyz, const char* code = "10") {
  // Each inner list must hold three texts, x, y and z; nothing checks its length before p[2] is
  // read.
  Groups g;
  const std::string x = code;
  const std::string y = std::to_string(std::stoi(x) + 10);
  const std::string z = std::to_string(std::stoi(x) + 20);
  for (const std::vector<const char*>& p : xyz) g.insert(g.end(), {x, p[0], y, p[1], z, p[2]});
  return g;
}

// The height comes second, as in rec, so the drawing point (100, 0, 50) is written at(100, 50, 0,
// kind).
Record at(int x, int h, int y, int kind) { return rec(int16_t(x), int16_t(h), int16_t(y), kind, 0, 13); }

TEST(Spline, InSpaceWhenItsPointsDifferInZ) {
  struct Case {
    const char* what;
    Groups entity;
    Groups blocks;
    std::vector<Record> records;
  };
  const Groups rising = spatialPoints({{"0.0", "0.0", "0.0"}, {"100.0", "0.0", "50.0"}, {"100.0", "100.0", "100.0"}});
  // The middle of the curve takes half of the middle control point's z, just as it does for y: 100
  // / 2 = 50 high at (100, 100).
  const Groups ridge = joined({knots({"0", "0", "0", "1", "1", "1"}),
                               spatialPoints({{"0.0", "0.0", "0.0"}, {"100.0", "200.0", "100.0"},
                                              {"200.0", "0.0", "0.0"}})});
  // With a thickness each edge gives six records: four corners, the upper two 10 higher (50
  // becomes 60), a record of zeros, then the normal with length 16384. Kinds 3, 5 and 7 take the
  // place of 2, 4 and 6. In the block case z is scaled before it is moved: 50 * 2 + 20 = 120.
  const Case cases[] = {
      {"control points: every point of the curve at its own z", spline("8", "1", rising), {},
       {at(0, 0, 0, 2), at(100, 50, 0, 4), at(100, 100, 100, 6)}},
      // The control polygon turns 132 degrees in space: 2 edges of 4 to a circle.
      {"a quadratic ridge", spline("8", "2", ridge), {}, {at(0, 0, 0, 2), at(100, 50, 100, 4), at(200, 0, 0, 6)}},
      {"closed: back to the first point in space", spline("9", "1", rising), {},
       {at(0, 0, 0, 2), at(100, 50, 0, 4), at(100, 100, 100, 4), at(0, 0, 0, 6)}},
      {"fit points: the cubic through them in space",
       spline("8", "3", spatialPoints({{"0.0", "0.0", "0.0"}, {"100.0", "100.0", "50.0"}, {"200.0", "0.0", "100.0"}},
                                      "11")),
       {},
       {at(0, 0, 0, 2), at(100, 50, 100, 4), at(200, 100, 0, 6)}},
      {"a group 38 keeps it in the plane at that elevation",
       modernEntity("SPLINE", "0", "AcDbSpline", joined({{"38", "5.0", "70", "8", "71", "1"}, rising})), {},
       {at(0, 5, 0, 2), at(100, 5, 0, 4), at(100, 5, 100, 6)}},
      // As a sloped LINE's: a vertical face on each edge (first, next, normal).
      {"with a thickness: the band each edge sweeps upwards",
       modernEntity("SPLINE", "0", "AcDbSpline", joined({{"39", "10.0", "70", "8", "71", "1"}, rising})), {},
       {at(0, 0, 0, 3), at(100, 50, 0, 5), at(100, 60, 0, 5), at(0, 10, 0, 5), at(0, 0, 0, 5), at(0, 0, 16384, 7),
        at(100, 50, 0, 3), at(100, 100, 100, 5), at(100, 110, 100, 5), at(100, 60, 0, 5), at(0, 0, 0, 5),
        at(-16384, 0, 0, 7)}},
      {"in a block instance: z scaled, moved by the insertion's z", spline("8", "1", rising),
       {"2", "S", "10", "10.0", "20", "0.0", "30", "20.0", "43", "2.0"},
       {at(10, 20, 0, 2), at(110, 120, 0, 4), at(110, 220, 100, 6)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Despite its name, blocks holds the groups of an INSERT, not a block definition. When it is
    // empty the spline is drawn directly; otherwise the spline becomes block "S", which those
    // groups insert.
    if (c.blocks.empty()) {
      EXPECT_EQ(modernRecords(c.entity, {{"0", 7}}, {}, segments(4)), c.records);
    } else {
      const Groups insert = modernEntity("INSERT", "0", "AcDbBlockReference", c.blocks);
      EXPECT_EQ(modernRecords(insert, {{"0", 7}}, modernBlock("S", c.entity), segments(4)), c.records);
    }
  }
}

TEST(Spline, LeavesWhatASkippedEntityLeaves) {
  // Whatever the converter reads a second time, the next entity finds the
  // state that reading the SPLINE's groups once leaves.
  const Groups lines = joined({spline("8", "2", kArch), {"0", "ENDSEC"}});
  // The lines must begin with the SPLINE's own group 0 and end with "ENDSEC": the helper reads the
  // first group itself, and afterwards checks that the converter stopped on that closing value.
  expectLeavesWhatASkippedEntityLeaves(lines, convertSpline);
}

TEST(Spline, BadCurvesNameTheirLine) {
  struct Case {
    const char* what;
    Groups entity;
    std::string marker;  // the value of the line named
    std::string cause;
  };
  Groups huge = {"71", "1"};
  // The loop runs to 16384 inclusive, which makes 16385 points, one over the limit. Only the last
  // has x 7.5, so that text finds the line expected in the message.
  for (int i = 0; i <= 16384; ++i) huge.insert(huge.end(), {"10", i == 16384 ? "7.5" : "1.0", "20", "0.0"});
  // The knots needed are control points + degree + 1, here 4 + 3 + 1 = 8. The degree 99999 is
  // reported as 32767, the largest 16-bit signed value, while the line named is still the one
  // holding 99999. Knots are counted from 1, so the 0.5 after 1 is knot 5.
  const Case cases[] = {
      {"knots that do not fit the degree",
       spline("8", "3", joined({knots({"0", "0", "0", "1", "1", "1"}),
                                points({{"0.0", "0.0"}, {"1.0", "1.0"}, {"2.0", "0.0"}, {"3.0", "1.0"}})})),
       "3", "the SPLINE of degree 3 with 4 control points has 6 knots; it needs 8"},
      {"degree 0", spline("8", "0", kArch), "0", "the SPLINE of degree 0 is not drawn (degrees 1 to 15 are)"},
      {"negative degree", spline("8", "-2", kArch), "-2",
       "the SPLINE of degree -2 is not drawn (degrees 1 to 15 are)"},
      {"absurd degree", spline("8", "99999", kArch), "99999",
       "the SPLINE of degree 32767 is not drawn (degrees 1 to 15 are)"},
      {"fewer weights than points",
       spline("8", "2", joined({{"41", "1.0", "41", "2.0"}, kArch})), "2",
       "the SPLINE has 2 weights for 3 control points"},
      {"a negative weight",
       spline("8", "2", joined({{"41", "1.0", "41", "-2.0", "41", "1.0"}, kArch})), "2",
       "the SPLINE has a weight that is not a positive number"},
      {"knots that decrease",
       spline("8", "2", joined({knots({"0", "0", "0", "1", "0.5", "1"}),
                                points({{"0.0", "0.0"}, {"1.0", "1.0"}, {"2.0", "0.0"}})})),
       "2", "the SPLINE has knots that decrease (knot 5)"},
      {"more control points than are drawn", modernEntity("SPLINE", "0", "AcDbSpline", huge), "7.5",
       "the SPLINE holds more than 16384 control points (the most this converter draws)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Groups lines = modernDrawing(c.entity);
    const ConvertedText run = convertText(lfText(lines), segments(4));
    EXPECT_FALSE(run.outcome.completed);
    EXPECT_EQ(run.errorCode, ErrorCode::BadStructure);
    // The line of the degree (or of the point past the limit).
    const auto entityAt = std::find(lines.begin(), lines.end(), "AcDbSpline");
    // The search starts at the subclass marker because a short value such as "2" or "3" may also
    // stand earlier in the drawing. Whole lines are compared, so "0" does not match the "0.0" of
    // the normal.
    const auto at = std::find(entityAt, lines.end(), c.marker);
    // This has to be an ASSERT: with the marker not found, the line number worked out below would
    // mean nothing.
    ASSERT_NE(at, lines.end());
    // Each element is one line of the input, so the distance from the start plus 1 is the line
    // number counted from 1.
    EXPECT_EQ(diagnostic(run.outcome, "in.dxf"),
              "tarnovex: in.dxf: line " + std::to_string(at - lines.begin() + 1) + ": " + c.cause);
  }
}

TEST(Spline, WithoutTheSwitchIsSkipped) {
  Groups plain = {"0", "SPLINE", "8", "0", "70", "8", "71", "2"};
  plain.insert(plain.end(), kArch.begin(), kArch.end());
  // The groups describe the same arch that gives three records under -M, so an empty result shows
  // that the switch decides, not the curve.
  EXPECT_TRUE(entityRecords(plain).empty());
}

}  // namespace
}  // namespace tarnovex::test
