// The edge emitter and the record writer: chains, end marks, vertical faces.

#include <gtest/gtest.h>

#include <cmath>

#include "orv/edge_records.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// Sends single edges through emitEdge into the harness's sink and compares the raw bytes or
// decoded records with values worked out by hand. The helper packs two end points into the arrays
// emitEdge takes; by default the edge is thin, at height 0, and ends its chain. With cont 1 a thin
// edge leaves the chain open in the context, so the next call on the same harness depends on it
// and the order of calls matters. Tables of cases build a new harness per case to keep that state
// apart.
int16_t edge(ContextHarness& h, float x0, float y0, float x1, float y1, int16_t colour = 3,
             int16_t lineType = 0, double elevation = 0, double thickness = 0, int16_t cont = 0) {
  const float xs[2] = {x0, x1};
  const float ys[2] = {y0, y1};
  return emitEdge(*h.ctx, xs, ys, colour, lineType, elevation, thickness, cont);
}

// A record is four little-endian 16-bit words: x, height, y, attribute. In the second one 0x64 is
// x = 100, 0x32 is y = 50 in the third word, and 0x0609 joins end mark 6 to colour code 9.
TEST(EmitEdge, ThinLineIsAChainOfTwoRecords) {
  ContextHarness h;
  EXPECT_EQ(edge(h, 0, 0, 100, 50), 1);
  // 00 00 00 00 00 00 09 02 | 64 00 00 00 32 00 09 06
  EXPECT_EQ(h.sink.bytes(), std::string("\x00\x00\x00\x00\x00\x00\x09\x02"
                                        "\x64\x00\x00\x00\x32\x00\x09\x06", 16));
  EXPECT_EQ(h.ctx->chainOpen, 0);
}

TEST(EmitEdge, AttributeWordCarriesColourAndLineType) {
  struct Case {
    int16_t colour, lineType;
    uint16_t startAttribute, endAttribute;
  };
  // The attribute is mark * 256 + line type * 16 + colour code. Colour 1 with line type 3 starts
  // with 2 * 256 + 48 + 7 = 0x0237 and ends with mark 6 instead of 2, 0x0637.
  const Case cases[] = {
      {1, 3, 0x0237, 0x0637},     // DASHED colour 1
      {7, 0, 0x020D, 0x060D},     // colour 7 -> code 13
      {0, 0, 0x020D, 0x060D},     // colour 0, 8, 256 and negatives -> 13
      {8, 0, 0x020D, 0x060D},
      {256, 0, 0x020D, 0x060D},
      {-3, 0, 0x020D, 0x060D},
      {18, 2, 0x022D, 0x062D},    // 6 * 256 + 32 + 13
      {2, 5, 0x0258, 0x0658},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "colour " << c.colour << " line type " << c.lineType);
    ContextHarness h;
    edge(h, 0, 0, 10, 0, c.colour, c.lineType);
    const auto r = h.written();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].attribute, c.startAttribute);
    EXPECT_EQ(r[1].attribute, c.endAttribute);
  }
}

TEST(EmitEdge, ConnectedEdgesShareOneChain) {
  ContextHarness h;
  edge(h, 0, 0, 10, 0, 3, 0, 0, 0, 1);
  EXPECT_EQ(h.ctx->chainOpen, 1);
  edge(h, 10, 0, 10, 10, 3, 0, 0, 0, 1);
  // Inside a chain an edge adds just its end point, so three edges make four records; cont 0 turns
  // the last mark from 4 into 6.
  edge(h, 10, 10, 0, 10, 3, 0, 0, 0, 0);
  EXPECT_EQ(h.written(), (std::vector<Record>{rec(0, 0, 0, 2, 0, 9), rec(10, 0, 0, 4, 0, 9),
                                              rec(10, 0, 10, 4, 0, 9), rec(0, 0, 10, 6, 0, 9)}));
}

TEST(EmitEdge, ZeroLengthEdgeClosesTheOpenChainWithTheEndMark) {
  ContextHarness h;
  edge(h, 0, 0, 10, 0, 3, 0, 0, 0, 1);
  edge(h, 10, 0, 20, 0, 3, 0, 0, 0, 1);
  // The result is -1 although the call does change the output: the point (20, 0) gets mark 6
  // instead of 4. The edge's own point (0, 0) is not written.
  EXPECT_EQ(edge(h, 0, 0, 0, 0, 3, 0, 0, 0, 0), -1);
  EXPECT_EQ(h.written(), (std::vector<Record>{rec(0, 0, 0, 2, 0, 9), rec(10, 0, 0, 4, 0, 9),
                                              rec(20, 0, 0, 6, 0, 9)}));
  EXPECT_EQ(h.ctx->chainOpen, 0);
}

TEST(EmitEdge, DroppedEdgesWriteNothing) {
  struct Case {
    const char* what;
    float x0, y0, x1, y1;
    double elevation, thickness;
  };
  // Range is judged on unrounded values: 12500.4 would round to a permitted 12500. Elevation and
  // thickness count together, so 12000 + 1000 = 13000 is out though each alone is not.
  const Case cases[] = {
      {"shorter than one unit", 0, 0, 0.3f, 0, 0, 0},
      {"end beyond 12500 before rounding", 0, 0, 12500.4f, 0, 0, 0},
      {"elevation plus thickness out of range", 0, 0, 10, 0, 12000, 1000},
      {"elevation out of range", 0, 0, 10, 0, -12501, 0},
      {"infinite coordinate", 0, 0, INFINITY, 0, 0, 0},
      {"NaN coordinate", NAN, 0, 10, 0, 0, 0},
      {"NaN thickness", 0, 0, 10, 0, 0, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextHarness h;
    EXPECT_EQ(edge(h, c.x0, c.y0, c.x1, c.y1, 3, 0, c.elevation, c.thickness), -1);
    EXPECT_TRUE(h.sink.bytes().empty());
  }
}

TEST(EmitEdge, DroppedEdgeInsideAnOpenChain) {
  // A chain of one edge is open; then an edge that leaves the range. A thin
  // one ends the chain with the end mark, and the next edge starts a new
  // chain; a thick one stands outside chains and leaves it open.
  struct Case {
    const char* what;
    float x1;
    double elevation, thickness;
    bool endMark;
  };
  // A thickness of 0.4 is thin yet still counts towards the top: 12500 + 0.4 is out of range. NaN
  // thickness takes the thin path, so it ends the chain.
  const Case cases[] = {
      {"thin, end out of range", 12500.4f, 0, 0, true},
      {"thin, top out of range", 20, 12500, 0.4, true},
      {"thin, NaN thickness", 20, 0, NAN, true},
      {"thick, end out of range", 12500.4f, 0, 5, false},
      {"thick, thickness out of range", 20, 0, 13000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextHarness h;
    edge(h, 0, 0, 10, 0, 3, 0, 0, 0, 1);
    EXPECT_EQ(edge(h, 10, 0, c.x1, 0, 3, 0, c.elevation, c.thickness, 1), -1);
    EXPECT_EQ(h.ctx->chainOpen, c.endMark ? 0 : 1);
    edge(h, 30, 0, 40, 0, 3, 0, 0, 0, 0);
    const std::vector<Record> thenNewChain = {rec(0, 0, 0, 2, 0, 9), rec(10, 0, 0, 6, 0, 9),
                                              rec(30, 0, 0, 2, 0, 9), rec(40, 0, 0, 6, 0, 9)};
    // The open chain takes no new start point, so (30, 0) is missing and the line runs from (10,
    // 0) straight to (40, 0).
    const std::vector<Record> stillOpen = {rec(0, 0, 0, 2, 0, 9), rec(10, 0, 0, 4, 0, 9),
                                           rec(40, 0, 0, 6, 0, 9)};
    EXPECT_EQ(h.written(), c.endMark ? thenNewChain : stillOpen);
  }
}

TEST(EmitEdge, ThickEdgeIsAVerticalFaceWithItsNormal) {
  ContextHarness h;
  EXPECT_EQ(edge(h, 0, 0, 100, 0, 3, 2, 10, 20.4), 1);
  // The top is 10 + 20.4 = 30.4, rounded to 30. Four corners come first, then a record of zeros,
  // then the normal under mark 7, with 16384 standing for length 1. Line type 2 does not appear in
  // the attributes.
  EXPECT_EQ(h.written(), (std::vector<Record>{rec(0, 10, 0, 3, 0, 9), rec(100, 10, 0, 5, 0, 9),
                                              rec(100, 30, 0, 5, 0, 9), rec(0, 30, 0, 5, 0, 9),
                                              rec(0, 0, 0, 5, 0, 9), rec(0, 0, 16384, 7, 0, 9)}));
}

TEST(EmitEdge, FaceRecordsCarryTheEdgeFlag) {
  ContextHarness h;
  h.ctx->run.edgeFlag = true;
  edge(h, 0, 0, 0, 50, 1, 0, 0, 5);
  const auto r = h.written();
  ASSERT_EQ(r.size(), 6u);
  // In a face these four bits hold the edge flag; in a chain they hold the line type.
  for (const Record& x : r) EXPECT_EQ((x.attribute >> 4) & 15, 1);
  // An edge along +y has the normal (-16384, 0).
  EXPECT_EQ(r[5], rec(-16384, 0, 0, 7, 1, 7));
}

TEST(EmitEdge, ThickEdgeLeavesTheChainStateAlone) {
  ContextHarness h;
  edge(h, 0, 0, 10, 0, 3, 0, 0, 0, 1);
  edge(h, 10, 0, 20, 0, 3, 0, 0, 7, 1);  // a face, chain stays open
  EXPECT_EQ(h.ctx->chainOpen, 1);
  EXPECT_EQ(edge(h, 5, 5, 5, 5, 3, 0, 0, 7, 0), 1);  // thick and zero length: nothing
  EXPECT_EQ(h.written().size(), 2u + 6u);
}

TEST(EmitEdge, ThicknessBelowHalfAUnitIsThin) {
  ContextHarness h;
  edge(h, 0, 0, 10, 0, 3, 0, 0, 0.4);
  EXPECT_EQ(h.written().size(), 2u);
}

TEST(EdgeNormal, PointsLeftOfTheEdge) {
  const int16_t xs[2] = {0, 3};
  const int16_t ys[2] = {0, 4};
  int16_t nx = 0, ny = 0;
  edgeNormal(xs, ys, nx, ny);
  // The edge (3, 4) has length 5. 4 * 16384 = 65536 does not fit 16 bits, so the product needs a
  // wider type than the arguments; 65536 / 5 = 13107.2 loses its fraction.
  EXPECT_EQ(nx, -13107);  // -(4 * 16384) / 5 truncated
  EXPECT_EQ(ny, 9830);    //  (3 * 16384) / 5 truncated
}

}  // namespace
}  // namespace tarnovex::test
