// POLYLINE conversion: the one-vertex-late emission, open and closed
// polylines, widths, mitre and radial joins, thin and wide bulge arcs.

#include <gtest/gtest.h>

#include <cstdlib>

#include "entities/polyline_arc_segments.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

using Groups = std::vector<std::string>;

// One VERTEX on layer "0" with the extra groups given (40, 41, 42, ...).
Groups vertex(const std::string& x, const std::string& y, const Groups& extra = {}) {
  Groups g = {"0", "VERTEX", "8", "0", "10", x, "20", y};
  g.insert(g.end(), extra.begin(), extra.end());
  return g;
}

// A POLYLINE header with the extra groups given, its vertices and a SEQEND.
Groups polyline(const Groups& header, const std::vector<Groups>& vertices) {
  Groups g = {"0", "POLYLINE", "8", "0", "66", "1", "10", "0", "20", "0"};
  g.insert(g.end(), header.begin(), header.end());
  for (const Groups& v : vertices) g.insert(g.end(), v.begin(), v.end());
  g.insert(g.end(), {"0", "SEQEND", "8", "0"});
  return g;
}

Groups joined(std::initializer_list<Groups> parts) {
  Groups g;
  for (const Groups& p : parts) g.insert(g.end(), p.begin(), p.end());
  return g;
}

RunSetup segments(int16_t circleSegments) {
  RunSetup setup = unitScale();
  setup.settings.circleSegments = circleSegments;
  return setup;
}

// Layer "0" has colour 7: colour code 13 on every record.
Record first(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 3, 0, 13); }
Record next(int x, int y) { return rec(int16_t(x), 0, int16_t(y), 5, 0, 13); }
Record flatExtrusion() { return rec(0, 0, 0, 5, 0, 13); }
Record upwardNormal() { return rec(0, 16384, 0, 7, 0, 13); }
Record chainStart(int x, int y, int style = 0) {
  return rec(int16_t(x), 0, int16_t(y), 2, style, 13);
}
Record chainNext(int x, int y, int style = 0) {
  return rec(int16_t(x), 0, int16_t(y), 4, style, 13);
}
Record chainEnd(int x, int y, int style = 0) {
  return rec(int16_t(x), 0, int16_t(y), 6, style, 13);
}

// The records of a flat face with these corners.
std::vector<Record> face(std::initializer_list<std::pair<int, int>> corners) {
  std::vector<Record> r;
  for (const auto& [x, y] : corners) r.push_back(r.empty() ? first(x, y) : next(x, y));
  r.push_back(flatExtrusion());
  r.push_back(upwardNormal());
  return r;
}

std::vector<Record> concat(std::initializer_list<std::vector<Record>> parts) {
  std::vector<Record> r;
  for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

const Groups kWide10 = {"40", "10", "41", "10"};

TEST(ConvertPolyline, WorkedMitreExample) {
  // V1 (0, 0), V2 (100, 0), V3 (100, 100), width 10: the side lines cross at
  // (95, 5) and (105, -5); the second segment ends square at V3.
  const auto r = entityRecords(
      polyline(kWide10, {vertex("0", "0"), vertex("100", "0"), vertex("100", "100")}));
  EXPECT_EQ(r, concat({face({{0, 5}, {95, 5}, {105, -5}, {0, -5}}),
                       face({{95, 5}, {95, 100}, {105, 100}, {105, -5}})}));
}

TEST(ConvertPolyline, SharpTurnKeepsSquareEnds) {
  // Turning back at 170 degrees: the mitre points would see 5 degrees, so both
  // segments end square at V2 on both sides.
  const auto r = entityRecords(
      polyline(kWide10, {vertex("0", "0"), vertex("100", "0"), vertex("0", "18")}));
  ASSERT_EQ(r.size(), 12u);
  EXPECT_EQ(r[1], next(100, 5));
  EXPECT_EQ(r[2], next(100, -5));
}

TEST(ConvertPolyline, CollinearSegmentsMeetSquare) {
  const auto r = entityRecords(
      polyline(kWide10, {vertex("0", "0"), vertex("50", "0"), vertex("100", "0")}));
  EXPECT_EQ(r, concat({face({{0, 5}, {50, 5}, {50, -5}, {0, -5}}),
                       face({{50, 5}, {100, 5}, {100, -5}, {50, -5}})}));
}

TEST(ConvertPolyline, VertexCounts) {
  EXPECT_TRUE(entityRecords(polyline({}, {})).empty());
  EXPECT_TRUE(entityRecords(polyline(kWide10, {vertex("0", "0")})).empty());
  // Two vertices: one segment, joined at neither end.
  EXPECT_EQ(entityRecords(polyline(kWide10, {vertex("0", "0"), vertex("100", "0")})),
            face({{0, 5}, {100, 5}, {100, -5}, {0, -5}}));
}

TEST(ConvertPolyline, ThinSegmentsAreSingleEdgesWithoutLineType) {
  // The header's colour, line type and elevation apply; the vertices' do not.
  // Straight pieces are written by the face writer as lone edges of line
  // type 0, so every segment is a chain of its own.
  // The header's group 30 and the vertices' flags change nothing.
  const Groups header = {"62", "1", "6", "DASHED", "38", "20", "30", "77"};
  const Groups vertexLook = {"62", "3", "6", "DOT", "38", "99", "39", "50", "70", "1"};
  const auto r = entityRecords(polyline(
      header, {vertex("0", "0", vertexLook), vertex("100", "0", vertexLook),
               vertex("100", "100", vertexLook)}));
  const std::vector<Record> expected = {
      rec(0, 20, 0, 2, 0, 7),   rec(100, 20, 0, 6, 0, 7),
      rec(100, 20, 0, 2, 0, 7), rec(100, 20, 100, 6, 0, 7)};
  EXPECT_EQ(r, expected);
}

TEST(ConvertPolyline, HeaderThicknessRaisesThinSegmentsIntoWalls) {
  const auto r = entityRecords(
      polyline({"39", "30"}, {vertex("0", "0", {"39", "5"}), vertex("100", "0")}));
  const std::vector<Record> expected = {first(0, 0),    next(100, 0),  rec(100, 30, 0, 5, 0, 13),
                                        rec(0, 30, 0, 5, 0, 13), flatExtrusion(),
                                        rec(0, 0, 16384, 7, 0, 13)};
  EXPECT_EQ(r, expected);
}

TEST(ConvertPolyline, HeaderWidthsAndVertexOverrides) {
  // Header widths 10; V2 has its own start width 0 and end width 20, so the
  // second segment tapers from a point to width 20. The mitre puts the joint
  // where the straight sides y = +-5 cross the taper's sides, at x = 150.
  const auto r = entityRecords(polyline(
      kWide10, {vertex("0", "0"), vertex("100", "0", {"40", "0", "41", "20"}),
                vertex("200", "0")}));
  EXPECT_EQ(r, concat({face({{0, 5}, {150, 5}, {150, -5}, {0, -5}}),
                       face({{150, 5}, {200, 10}, {200, -10}, {150, -5}})}));
  // Without the third vertex the taper keeps its point.
  EXPECT_EQ(entityRecords(polyline(kWide10, {vertex("0", "0", {"40", "0", "41", "20"}),
                                             vertex("100", "0")})),
            face({{0, 0}, {100, 10}, {100, -10}}));
}

TEST(ConvertPolyline, ClosedPolylineWritesEverySegmentOnceJoinedAtBothEnds) {
  // A square of width 10: V1 -> V2, V2 -> V3, V3 -> V4, then the closing
  // V4 -> V1, each mitred at both ends (the first at V1 too).
  const auto r = entityRecords(
      polyline(joined({{"70", "1"}, kWide10}),
               {vertex("0", "0"), vertex("100", "0"), vertex("100", "100"),
                vertex("0", "100")}));
  EXPECT_EQ(r, concat({face({{5, 5}, {95, 5}, {105, -5}, {-5, -5}}),
                       face({{95, 5}, {95, 95}, {105, 105}, {105, -5}}),
                       face({{95, 95}, {5, 95}, {-5, 105}, {105, 105}}),
                       face({{5, 95}, {5, 5}, {-5, -5}, {-5, 105}})}));
}

TEST(ConvertPolyline, ClosedThinTriangleEmissionOrder) {
  const auto r = entityRecords(polyline(
      {"70", "1"}, {vertex("0", "0"), vertex("100", "0"), vertex("0", "100")}));
  const std::vector<Record> expected = {chainStart(0, 0),     chainEnd(100, 0),
                                        chainStart(100, 0),   chainEnd(0, 100),
                                        chainStart(0, 100),   chainEnd(0, 0)};
  EXPECT_EQ(r, expected);
}

TEST(ConvertPolyline, ClosedWithTwoVerticesAndBulgesWritesTwoArcs) {
  // V1 (0, 0) and V2 (100, 0), both bulge 1: a full circle of two half arcs,
  // the first below the chord, the second above; with 4 segments each arc is
  // four edges of a quarter of its half turn.
  const Groups bulge1 = {"42", "1"};
  const auto r = entityRecords(
      polyline({"70", "1"}, {vertex("0", "0", bulge1), vertex("100", "0", bulge1)}),
      {{"0", 7}}, {}, segments(4));
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r[0], chainStart(0, 0));
  EXPECT_EQ(r[2], chainNext(50, -50));
  EXPECT_EQ(r[4], chainEnd(100, 0));
  EXPECT_EQ(r[5], chainStart(100, 0));
  EXPECT_EQ(r[7], chainNext(50, 50));
  EXPECT_EQ(r[9], chainEnd(0, 0));
}

TEST(ConvertPolyline, ClosedWithOneVertexDrawsNothing) {
  // One segment from the vertex to itself: no length, nothing to write.
  EXPECT_TRUE(entityRecords(polyline(joined({{"70", "1"}, kWide10}), {vertex("5", "5")}))
                  .empty());
  EXPECT_TRUE(
      entityRecords(polyline({"70", "1"}, {vertex("5", "5", {"42", "1"})})).empty());
}

TEST(ConvertPolyline, DispatchGoesOnAfterTheSeqend) {
  // A LINE after an open and after a closed polyline converts normally.
  const Groups line = {"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "7", "21", "0"};
  for (const Groups& flags : {Groups{}, Groups{"70", "1"}}) {
    SCOPED_TRACE(flags.size());
    const auto r = entityRecords(
        joined({polyline(flags, {vertex("0", "50"), vertex("100", "50")}), line}));
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[r.size() - 2], chainStart(0, 0));
    EXPECT_EQ(r.back(), chainEnd(7, 0));
  }
}

TEST(ConvertPolyline, UnknownVertexLayerEndsThePolyline) {
  // V4 names a layer that does not exist: the segments already written stay,
  // V2 -> V3 (waiting) is lost, the rest is dropped by the dispatcher.
  Groups v4 = vertex("0", "200");
  v4[3] = "NOWHERE";
  const auto r = entityRecords(polyline(
      {}, {vertex("0", "0"), vertex("100", "0"), vertex("100", "100"), v4,
           vertex("0", "300")}));
  const std::vector<Record> expected = {chainStart(0, 0), chainEnd(100, 0)};
  EXPECT_EQ(r, expected);
}

TEST(ConvertPolyline, UnknownHeaderLayerDropsEverything) {
  Groups g = polyline({}, {vertex("0", "0"), vertex("100", "0")});
  g[3] = "NOWHERE";
  EXPECT_TRUE(entityRecords(g).empty());
}

TEST(ConvertPolyline, SecondSeqendIsReadLikeTheFirst) {
  const Groups open = polyline({}, {vertex("0", "0"), vertex("100", "0")});
  const Groups twice = joined({open, {"0", "SEQEND", "8", "0"}});
  const std::vector<Record> expected = {chainStart(0, 0), chainEnd(100, 0)};
  EXPECT_EQ(entityRecords(twice), expected);
}

TEST(ConvertPolyline, ClosedWithoutVerticesReadsAheadToTheNextSeqend) {
  // The first scan takes the next polyline's vertices; after the header is
  // read again the closed one has no VERTEX and draws nothing, and the next
  // polyline converts normally.
  const Groups empty = {"0", "POLYLINE", "8", "0", "66", "1", "70", "1", "0", "SEQEND"};
  const Groups after = polyline({}, {vertex("0", "0"), vertex("100", "0")});
  const std::vector<Record> expected = {chainStart(0, 0), chainEnd(100, 0)};
  EXPECT_EQ(entityRecords(joined({empty, after})), expected);
}

TEST(ConvertPolyline, ClosedWithoutAnySeqendEndsAtTheInputsEnd) {
  const Groups empty = {"0", "POLYLINE", "8", "0", "66", "1", "70", "1", "0", "SEQEND"};
  const ConvertedText run =
      convertText(dxfText(drawingLines(empty, layerTable({{"0", 7}}))), unitScale());
  EXPECT_FALSE(run.outcome.completed);
  EXPECT_EQ(run.errorCode, ErrorCode::InputReadFailed);
  EXPECT_TRUE(records(run.orv, orvHeaderSize(run.orv)).empty());
}

TEST(ConvertPolyline, OpenWithoutSeqendEndsAtTheInputsEnd) {
  const Groups g = {"0",  "POLYLINE", "8",  "0", "66", "1", "0", "VERTEX", "8", "0",
                    "10", "0",        "20", "0", "0",  "VERTEX", "8", "0", "10", "100", "20", "0"};
  const ConvertedText run =
      convertText(dxfText(drawingLines(g, layerTable({{"0", 7}}))), unitScale());
  EXPECT_FALSE(run.outcome.completed);
  EXPECT_EQ(run.errorCode, ErrorCode::InputReadFailed);
}

TEST(ConvertPolyline, EveryTruncationEndsAtTheInputsEnd) {
  // Cut an open wide bulged polyline and a closed one (which reads ahead and
  // seeks back) after every byte: each run stops with InputReadFailed and
  // has written a prefix of the whole drawing's output.
  const Groups entities = joined(
      {polyline(kWide10, {vertex("0", "0"), vertex("100", "0", {"42", "0.5"}),
                          vertex("200", "0"), vertex("200", "100")}),
       polyline(joined({{"70", "1"}, kWide10}),
                {vertex("0", "200"), vertex("100", "200", {"42", "-1"}), vertex("50", "300")})});
  const std::string dxf = dxfText(drawingLines(entities, layerTable({{"0", 7}})));
  const ConvertedText whole = convertText(dxf, unitScale());
  ASSERT_TRUE(whole.outcome.completed);
  ASSERT_GT(records(whole.orv, orvHeaderSize(whole.orv)).size(), 30u);
  for (size_t n = 0; n < dxf.size(); ++n) {
    SCOPED_TRACE(n);
    const ConvertedText cut = convertText(dxf.substr(0, n), unitScale());
    ASSERT_FALSE(cut.outcome.completed);
    ASSERT_EQ(cut.errorCode, ErrorCode::InputReadFailed);
    ASSERT_EQ(whole.orv.compare(0, cut.orv.size(), cut.orv), 0);
  }
}

TEST(ConvertPolyline, ExtremeValuesConvertWithoutFault) {
  // Huge, tiny and infinite coordinates, widths and bulges: whatever leaves
  // the ORV range is dropped by the writers; nothing faults.
  const char* values[] = {"1e30", "-1e30", "1e-30", "1e999", "-1e999", "12499.9", "0"};
  for (const char* v : values) {
    SCOPED_TRACE(v);
    const auto r = entityRecords(joined(
        {polyline({"40", v, "41", "10"},
                  {vertex("0", "0", {"42", v}), vertex(v, "0", {"42", "1"}),
                   vertex("100", v, {"42", "-1", "41", v}), vertex("100", "100")}),
         polyline({"70", "1", "40", "10", "41", v},
                  {vertex(v, v, {"42", v}), vertex("0", "0", {"42", "1e-30"}),
                   vertex("1e-30", "0")})}));
    for (const Record& rec : r) {
      if ((rec.attribute >> 8) == 7) continue;
      EXPECT_LE(std::abs(rec.x), 12500);
      EXPECT_LE(std::abs(rec.y), 12500);
    }
  }
}

// ---- bulge arcs ----

TEST(ConvertPolyline, ThinArcsBelowAndAboveTheChord) {
  // (0, 0) to (100, 0): bulge 1 runs counter-clockwise from pi to 2 pi below
  // the chord; bulge -1 is drawn from (100, 0) over the top to (0, 0). Thin
  // arcs carry the polyline's line type (DASHED, 3).
  struct Case {
    const char* bulge;
    int startX, midY, endX;
  };
  for (const Case& c : {Case{"1", 0, -50, 100}, Case{"-1", 100, 50, 0}}) {
    SCOPED_TRACE(c.bulge);
    const auto r = entityRecords(
        polyline({"6", "DASHED"}, {vertex("0", "0", {"42", c.bulge}), vertex("100", "0")}));
    ASSERT_EQ(r.size(), 25u);
    EXPECT_EQ(r[0], chainStart(c.startX, 0, 3));
    EXPECT_EQ(r[12], chainNext(50, c.midY, 3));
    EXPECT_EQ(r[24], chainEnd(c.endX, 0, 3));
  }
}

TEST(ConvertPolyline, TaperedWideArcGrowsFromAPoint) {
  // Bulge 1 from (0, 0) to (100, 0), width 0 to 12, 4 segments: two pieces,
  // the half width 3 at the bottom and exactly 6 at the end.
  const auto r = entityRecords(
      polyline({}, {vertex("0", "0", {"42", "1", "40", "0", "41", "12"}), vertex("100", "0")}),
      {{"0", 7}}, {}, segments(4));
  EXPECT_EQ(r, concat({face({{0, 0}, {50, -53}, {50, -47}}),
                       face({{50, -53}, {106, 0}, {94, 0}, {50, -47}})}));
}

TEST(ConvertPolyline, ClockwiseWideArcIsDrawnFromItsEndVertex) {
  // Bulge -1: the pieces run from (100, 0) over the top to (0, 0); the
  // widths stay with their vertices (12 at (0, 0), 0 at (100, 0)).
  const auto r = entityRecords(
      polyline({}, {vertex("0", "0", {"42", "-1", "40", "12", "41", "0"}), vertex("100", "0")}),
      {{"0", 7}}, {}, segments(4));
  EXPECT_EQ(r, concat({face({{100, 0}, {50, 53}, {50, 47}}),
                       face({{50, 53}, {-6, 0}, {6, 0}, {50, 47}})}));
}

TEST(ConvertPolyline, WideArcPiecesFollowTheSegmentCount) {
  // A half circle at 24 segments: 12 pieces of a quadrilateral each.
  const auto r = entityRecords(
      polyline(kWide10, {vertex("0", "0", {"42", "1"}), vertex("100", "0")}));
  EXPECT_EQ(r.size(), 12u * 6u);
  EXPECT_EQ(r[0], first(-5, 0));
  EXPECT_EQ(r[3], next(5, 0));
  EXPECT_EQ(r[67], next(105, 0));
  EXPECT_EQ(r[68], next(95, 0));
}


// ---- joins between straight segments and arcs ----

TEST(ConvertPolyline, StraightIntoArcIsCutAlongTheRadius) {
  // The arc (100, 0) -> (200, 0), bulge 0.5, has its centre at (150, 37.5):
  // the straight segment's end is cut along the line through the centre and
  // V2, and the wide arc starts on that same line.
  const auto r = entityRecords(
      polyline(kWide10, {vertex("0", "0"), vertex("100", "0", {"42", "0.5"}),
                         vertex("200", "0")}),
      {{"0", 7}}, {}, segments(4));
  ASSERT_GE(r.size(), 12u);
  EXPECT_EQ(std::vector<Record>(r.begin(), r.begin() + 6),
            face({{0, 5}, {107, 5}, {93, -5}, {0, -5}}));
  EXPECT_EQ(r[6], first(96, -3));
  EXPECT_EQ(r[9], next(104, 3));
}

TEST(ConvertPolyline, StraightAlongTheRadiusIsNotCut) {
  // V1 lies on the far side of the same radial line: the straight segment
  // meets the arc at 180 degrees to its radius and keeps its square end.
  const auto r = entityRecords(
      polyline(kWide10, {vertex("20", "-60"), vertex("100", "0", {"42", "0.5"}),
                         vertex("200", "0")}),
      {{"0", 7}}, {}, segments(4));
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(std::vector<Record>(r.begin(), r.begin() + 6),
            face({{17, -56}, {97, 4}, {103, -4}, {23, -64}}));
}

TEST(ConvertPolyline, ArcIntoStraightMovesTheStraightStart) {
  // A wide half circle below (0, 0)-(100, 0), then a straight segment up to
  // (200, 100): its start corners move onto the arc's radius through V2,
  // the horizontal line y = 0.
  const auto r = entityRecords(
      polyline(kWide10, {vertex("0", "0", {"42", "1"}), vertex("100", "0"),
                         vertex("200", "100")}),
      {{"0", 7}}, {}, segments(4));
  EXPECT_EQ(r, concat({face({{-5, 0}, {50, -55}, {50, -45}, {5, 0}}),
                       face({{50, -55}, {105, 0}, {95, 0}, {50, -45}}),
                       face({{93, 0}, {196, 103}, {203, 96}, {106, 0}})}));
}

TEST(ConvertPolyline, WideArcEndsOnTheLineToTheNextArcsCentre) {
  // The first arc, (0, 0) -> (60, 0) with bulge 1/3, has centre (30, 40) and
  // radius 50; at width 10 it would end at (63, -4) and (57, 4). The next arc
  // makes it end where the line from V2 to that arc's centre crosses the
  // circles of radius 55 and 45, nearer to V2.
  struct Case {
    const char* what;
    const char* nextBulge;
    const char* x3;
    const char* y3;
    std::vector<Record> firstFace;
  };
  const Case cases[] = {
      // Centre (100, -40): the line y = 60 - x.
      {"sloped line", "-1", "140", "-80", face({{-3, -4}, {64, -4}, {56, 4}, {3, 4}})},
      // Centre (60, 40): the vertical line x = 60.
      {"vertical line", "1", "60", "80", face({{-3, -4}, {60, -6}, {60, 6}, {3, 4}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = entityRecords(
        polyline(kWide10, {vertex("0", "0", {"42", "0.3333333"}),
                           vertex("60", "0", {"42", c.nextBulge}), vertex(c.x3, c.y3)}),
        {{"0", 7}}, {}, segments(4));
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(std::vector<Record>(r.begin(), r.begin() + 6), c.firstFace);
  }
}

TEST(ConvertPolyline, ClockwiseWideArcJoinsAtItsFirstPair) {
  // Bulge -1/3: centre (30, -40), drawn from V2 at (60, 0) to V1; the pair
  // at V2 comes from the vertical line to the next arc's centre (60, 40).
  const auto r = entityRecords(
      polyline(kWide10, {vertex("0", "0", {"42", "-0.3333333"}),
                         vertex("60", "0", {"42", "1"}), vertex("60", "80")}),
      {{"0", 7}}, {}, segments(4));
  ASSERT_GE(r.size(), 6u);
  EXPECT_EQ(std::vector<Record>(r.begin(), r.begin() + 6),
            face({{60, 6}, {-3, 4}, {3, -4}, {60, -6}}));
}

TEST(ConvertPolyline, ThinArcBeforeAnArcIsNotJoined) {
  // A thin half circle, then a wide one: the thin arc is a plain chain, and
  // the wide arc (the last segment) ends on its own radius.
  const auto r = entityRecords(
      polyline({}, {vertex("0", "0", {"42", "1"}),
                    vertex("100", "0", {"42", "1", "40", "10", "41", "10"}),
                    vertex("200", "0")}),
      {{"0", 7}}, {}, segments(4));
  EXPECT_EQ(r, concat({{chainStart(0, 0), chainNext(15, -35), chainNext(50, -50),
                        chainNext(85, -35), chainEnd(100, 0)},
                       face({{95, 0}, {150, -55}, {150, -45}, {105, 0}}),
                       face({{150, -55}, {205, 0}, {195, 0}, {150, -45}})}));
}

// ---- segments whose two vertices coincide ----

TEST(ConvertPolyline, CoincidentVerticesWithABulgeDrawNothing) {
  // The zero-chord arc has radius 0 at V1: no arc, and no cut of the
  // straight segments on either side of it.
  const auto r = entityRecords(
      polyline(kWide10, {vertex("0", "50"), vertex("50", "50", {"42", "1"}),
                         vertex("50", "50"), vertex("150", "50")}));
  EXPECT_EQ(r, concat({face({{0, 55}, {50, 55}, {50, 45}, {0, 45}}),
                       face({{50, 55}, {150, 55}, {150, 45}, {50, 45}})}));
}

TEST(ConvertPolyline, WideArcBeforeAZeroChordArcEndsOnItsOwnRadius) {
  // The next arc's centre is V2 itself, so there is no line to join along:
  // the wide arc ends square on its own radius at V2.
  const auto r = entityRecords(
      polyline(kWide10, {vertex("0", "0", {"42", "1"}), vertex("100", "0", {"42", "1"}),
                         vertex("100", "0")}),
      {{"0", 7}}, {}, segments(4));
  EXPECT_EQ(r, concat({face({{-5, 0}, {50, -55}, {50, -45}, {5, 0}}),
                       face({{50, -55}, {105, 0}, {95, 0}, {50, -45}})}));
}

TEST(ConvertPolyline, CoincidentStraightVerticesAreNotJoined) {
  // A wide segment without length has all four corners on its vertex and
  // writes nothing; its neighbour is not mitred against it and keeps its
  // square end.
  struct Case {
    const char* what;
    std::vector<Groups> vertices;
    std::vector<Record> expected;
  };
  const Case cases[] = {
      {"along x, zero length first",
       {vertex("10", "10"), vertex("10", "10"), vertex("100", "10")},
       face({{10, 15}, {100, 15}, {100, 5}, {10, 5}})},
      {"diagonal, zero length first",
       {vertex("10", "10"), vertex("10", "10"), vertex("100", "100")},
       face({{6, 13}, {96, 103}, {103, 96}, {13, 6}})},
      {"diagonal, zero length last",
       {vertex("-80", "-80"), vertex("10", "10"), vertex("10", "10")},
       face({{-83, -76}, {6, 13}, {13, 6}, {-76, -83}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(entityRecords(polyline(kWide10, c.vertices)), c.expected);
  }
}

// ---- drawArcSegment on its own ----

TEST(DrawArcSegment, ExactMultipleOfTheStepSpreadsTheWidthOverOneMorePiece) {
  // Centre (0, 0), radius 42, from angle 0 to exactly two steps of 2 pi / 8
  // (the x of the end vertex is chosen so that its arc cosine is that angle).
  // pieces is 3, so the inner pair has half width 2, not 3, and the last
  // pair jumps to the end half width 6.
  ContextHarness h;
  h.ctx->run.circleSegments = 8;
  const float xs[2] = {42.0f, -0x1.ecd09ap-20f};
  const float ys[2] = {0.0f, 42.0f};
  const float widths[2] = {0.0f, 12.0f};
  drawArcSegment(*h.ctx, xs, ys, 0.0, 0.0, 42.0, 1.0, widths, 7, 0, 0.0, 0.0);
  EXPECT_EQ(h.written(), concat({face({{42, 0}, {31, 31}, {28, 28}}),
                                 face({{31, 31}, {0, 48}, {0, 36}, {28, 28}})}));
}

TEST(DrawArcSegment, NothingForRadiusZeroOrEqualAngles) {
  ContextHarness h;
  const float widths[2] = {10.0f, 10.0f};
  const float thin[2] = {0.0f, 0.0f};
  const float xs[2] = {42.0f, 42.0f};
  const float ys[2] = {0.0f, 0.0f};
  drawArcSegment(*h.ctx, xs, ys, 42.0, 0.0, 0.0, 1.0, widths, 7, 0, 0.0, 0.0);
  drawArcSegment(*h.ctx, xs, ys, 42.0, 0.0, 0.0, 1.0, thin, 7, 0, 0.0, 0.0);
  drawArcSegment(*h.ctx, xs, ys, 0.0, 0.0, 42.0, 1.0, widths, 7, 0, 0.0, 0.0);
  drawArcSegment(*h.ctx, xs, ys, 0.0, 0.0, 42.0, -1.0, thin, 7, 0, 0.0, 0.0);
  EXPECT_TRUE(h.written().empty());
}

}  // namespace
}  // namespace tarnovex::test
