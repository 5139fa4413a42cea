// The edges along a row of points, each point placed once, are bit for bit
// the edges emitEdge sends one by one: the same bytes, the same open chain,
// the same result and the same measured box.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "entities/arbitrary_axis.h"
#include "orv/chain_edges.h"
#include "orv/edge_records.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// Runs the same row of points through emitRow and, as the reference, through one emitEdge call per
// edge, and demands identical outcomes. Both paths start from a new harness prepared by the same
// setUp, so a difference can only come from the way the edges are sent. The outcome gathers the
// bytes, the chain state, the result and the measured box. The test crosses places, heights, rows,
// chain states and closings, with values chosen around rounding, the range limit and non-finite
// numbers.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();

// Where the row is drawn: outside a block or inside an instance of one
// (insertion point, base point, scales, rotation), on a tilted plane, or
// measured.
struct Place {
  const char* name;
  // The offsets, base point, scales and rotation below take effect only when this is set; setUp
  // ignores them otherwise.
  bool inside = false;
  float offsetX = 0.0f, offsetY = 0.0f, baseX = 0.0f, baseY = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f, rotation = 0.0f;
  bool tilted = false;
  bool measuring = false;
  bool spatial = false;  // placed in space: every edge goes through the plane map
};

struct Heights {
  double elevation, thickness;
};

struct Outcome {
  std::string bytes;
  int16_t chainOpen;
  int16_t result;
  // The box is kept as bit patterns because float comparison would hide differences: NaN is
  // unequal to itself, and -0 equals +0.
  uint32_t box[4];
};

void setUp(ContextHarness& h, const Place& p, bool openChain) {
  ConversionContext& ctx = *h.ctx;
  if (openChain) {
    // An open chain's record for the first edge to continue or end.
    const float xs[2] = {-50.0f, -40.0f};
    const float ys[2] = {7.0f, 7.0f};
    // This edge goes out before the transform, plane and measuring are set, so it is the same in
    // every place and a NaN or infinite instance cannot drop it. Its colour 3 and line type 0
    // differ from the row's 5 and 2, which keeps its attributes apart from the row's in the bytes.
    emitEdge(ctx, xs, ys, 3, 0, 0.0, 0.0, 1);
  }
  InsertTransform& t = ctx.transform;
  if (p.inside) {
    t.insideBlock = 1;
    t.offsetX = p.offsetX;
    t.offsetY = p.offsetY;
    t.baseX = p.baseX;
    t.baseY = p.baseY;
    t.scaleX = p.scaleX;
    t.scaleY = p.scaleY;
    t.rotation = p.rotation;
  }
  t.spatial = p.spatial;
  // The normal (0, 0.6, 0.8) already has length 1, as 0.36 + 0.64 = 1.
  if (p.tilted) ctx.plane = entityPlane(0.0, 0.6, 0.8);
  ctx.measuring = p.measuring;
}

Outcome outcomeOf(const ContextHarness& h, int16_t result) {
  const ExtentBox& m = h.ctx->measured;
  return Outcome{h.sink.bytes(),
                 h.ctx->chainOpen,
                 result,
                 {std::bit_cast<uint32_t>(m.minX), std::bit_cast<uint32_t>(m.minY),
                  std::bit_cast<uint32_t>(m.maxX), std::bit_cast<uint32_t>(m.maxY)}};
}

// `closeAt`: the zero-length edge at that point that ends the row, if any.
Outcome byRow(const std::vector<RowPoint>& row, const Place& p, const Heights& z, bool openChain,
              int16_t lastContinues, const RowPoint* closeAt) {
  ContextHarness h;
  setUp(h, p, openChain);
  // emitRow asks for points by index through a callable instead of taking an array.
  const auto pointAt = [&](int i) { return row[static_cast<size_t>(i)]; };
  const int16_t result = emitRow(*h.ctx, static_cast<int>(row.size()), pointAt, 5, 2,
                                 z.elevation, z.thickness, lastContinues, closeAt);
  return outcomeOf(h, result);
}

Outcome edgeByEdge(const std::vector<RowPoint>& row, const Place& p, const Heights& z,
                   bool openChain, int16_t lastContinues, const RowPoint* closeAt) {
  ContextHarness h;
  setUp(h, p, openChain);
  // A row of one point has no edge, so without a closing point this initial value is the expected
  // result of emitRow.
  int16_t result = 1;
  for (size_t i = 1; i < row.size(); ++i) {
    const float xs[2] = {row[i - 1].x, row[i].x};
    const float ys[2] = {row[i - 1].y, row[i].y};
    // Each edge but the last continues the chain; the last follows lastContinues. Just the final
    // call's result is kept, so earlier dropped edges do not show in it.
    result = emitEdge(*h.ctx, xs, ys, 5, 2, z.elevation, z.thickness,
                      i + 1 < row.size() ? 1 : lastContinues);
  }
  if (closeAt != nullptr) {
    const float xs[2] = {closeAt->x, closeAt->x};
    const float ys[2] = {closeAt->y, closeAt->y};
    // The closing edge has cont 0 and its result replaces that of the row's last edge.
    result = emitEdge(*h.ctx, xs, ys, 5, 2, z.elevation, z.thickness, 0);
  }
  return outcomeOf(h, result);
}

std::vector<std::vector<RowPoint>> rows() {
  // The rows cover, in order: no edge at all, an edge without length, signed zeros and halves
  // where rounding may tip either way, both sides of the 12500 limit, NaN and infinity, and the
  // extremes of float. 12500.001f is the very next float above 12500.
  std::vector<std::vector<RowPoint>> all = {
      {{1.0f, 2.0f}},
      {{0.0f, 0.0f}, {0.0f, 0.0f}},
      {{-0.0f, 0.0f}, {0.0f, -0.0f}, {0.4f, -0.4f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {1.5f, 2.5f}},
      {{12499.4f, 0.0f}, {12499.6f, 0.0f}, {12500.0f, 0.0f}, {12500.001f, 0.0f}, {-12500.0f, 1.0f},
       {-12500.01f, 1.0f}, {0.0f, 12500.0f}, {0.0f, 12501.0f}},
      {{kNaN, 0.0f}, {1.0f, 1.0f}, {1.0f, kNaN}, {kInf, 2.0f}, {3.0f, -kInf}, {4.0f, 4.0f}},
      {{kDenormal, -kDenormal}, {-kDenormal, kDenormal}, {1e-38f, 3.0f}, {1e30f, 3.0f},
       {3.4e38f, -3.4e38f}, {-3.4e38f, 3.4e38f}, {0.25f, 0.75f}},
  };
  // An arc of a small circle (most edges round to no length), one of a large
  // one, and points strewn near and far.
  for (const float radius : {0.3f, 40.0f}) {
    std::vector<RowPoint> arc;
    // 25 points make 24 edges and bring the arc back to about its start. With radius 0.3, y runs
    // from 0.19 to 0.79 and so crosses the rounding step at 0.5.
    for (int i = 0; i <= 24; ++i) {
      const double a = i * 6.2831853 / 24;
      arc.push_back({static_cast<float>(0.2 + radius * static_cast<float>(std::cos(a))),
                     static_cast<float>(0.49 + radius * static_cast<float>(std::sin(a)))});
    }
    all.push_back(arc);
  }
  // The fixed seed repeats the same points on each run with a given standard library.
  std::mt19937 random(29);
  // Within 2 units many neighbours round to the same point; within 20000 many points lie beyond
  // 12500.
  for (const float spread : {2.0f, 20000.0f}) {
    std::uniform_real_distribution<float> along(-spread, spread);
    std::vector<RowPoint> strewn;
    for (int i = 0; i < 40; ++i) strewn.push_back({along(random), along(random)});
    all.push_back(strewn);
  }
  return all;
}

TEST(EdgeRow, SendsTheEdgesEmitEdgeSendsOneByOne) {
  const Place places[] = {
      {"outside a block"},
      {"in an instance", true, 100.0f, -20.0f},
      {"in a turned, scaled instance", true, 3.5f, 0.5f, 1.0f, -2.0f, 2.0f, 0.5f, 0.785398f},
      {"in a mirrored instance", true, -7.0f, 12000.0f, 0.0f, 0.0f, -1.0f, 1.0f, 1.5707963f},
      {"in an instance turned by -0", true, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, -0.0f},
      {"in an instance of huge scale", true, 0.0f, 0.0f, 0.5f, 0.5f, 1e30f, -1e-30f, 3.0f},
      {"in an instance of NaN scale", true, 0.0f, 0.0f, 0.0f, 0.0f, kNaN, 1.0f},
      {"in an instance at infinity", true, kInf, 0.0f},
      {"on a tilted plane", false, 0, 0, 0, 0, 1, 1, 0, true},
      {"in an instance in space", true, 1.0f, 2.0f, 0, 0, 1, 1, 0, false, false, true},
      {"measured", false, 0, 0, 0, 0, 1, 1, 0, false, true},
      {"measured in an instance", true, 5.0f, 5.0f, 1.0f, 1.0f, 2.0f, 2.0f, 0.5f, false, true},
  };
  // 0.4 is thin and 0.5 sits exactly on the half unit. 12500 + 1 and 2 + 30000 pass the limit at
  // the top while the elevation itself is in range.
  const Heights heights[] = {{0.0, 0.0},     {0.0, 5.0},  {-3.0, 0.4},      {12500.0, 1.0},
                             {kNaN, 0.0},    {0.0, kInf}, {-0.0, -0.0},     {2.0, 30000.0},
                             {0.49, 0.5}};
  const auto all = rows();
  const RowPoint ends[] = {{0.0f, 0.0f}, {kNaN, 0.0f}, {12600.0f, 0.4f}};
  // nullptr leaves the row without a closing edge; the others close at a plain point, at NaN and
  // out of range.
  const RowPoint* closings[] = {nullptr, &ends[0], &ends[1], &ends[2]};
  // 12 places, 9 heights, 10 rows, 2 chain states, 2 last marks and 4 closings make 17280
  // comparisons.
  for (const Place& p : places) {
    for (const Heights& z : heights) {
      for (size_t r = 0; r < all.size(); ++r) {
        for (const bool openChain : {false, true}) {
          for (const int16_t last : {int16_t{0}, int16_t{1}}) {
            for (const RowPoint* closeAt : closings) {
              SCOPED_TRACE(testing::Message()
                           << p.name << ", heights " << z.elevation << " " << z.thickness
                           << ", row " << r << ", open chain " << openChain
                           << ", last continues " << last << ", closed " << (closeAt != nullptr));
              const Outcome row = byRow(all[r], p, z, openChain, last, closeAt);
              const Outcome each = edgeByEdge(all[r], p, z, openChain, last, closeAt);
              // A plain truth test keeps two long binary strings out of the failure message, and
              // ASSERT stops at the first difference.
              ASSERT_TRUE(row.bytes == each.bytes);
              EXPECT_EQ(row.chainOpen, each.chainOpen);
              EXPECT_EQ(row.result, each.result);
              for (int i = 0; i < 4; ++i) EXPECT_EQ(row.box[i], each.box[i]);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarnovex::test
