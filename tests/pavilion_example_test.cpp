// The bundled pavilion on a slope (examples/pavilion-r2000.dxf), in the
// style of a current CAD program: with -M its geometry in space is drawn in
// space: terrain faces, posts inserted at their ground heights, a polyface
// roof, a MESH bench, a 3D path, a sloped guy wire and a round sign on a
// tilted plane.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"
#include "tools/orv_model.h"
#include "tools/orv_reader.h"

namespace tarnovex::test {
namespace {

const std::string kPavilion = std::string(TARNOVEX_SOURCE_DIR) + "/examples/pavilion-r2000.dxf";

// Colour codes of the layers: PAVILION red (1), PATH yellow (2), TERRAIN
// green (3), POSTS cyan (4), SIGN blue (5), FURNITURE magenta (6).
constexpr int kRed = 7;
constexpr int kYellow = 8;
constexpr int kGreen = 9;
constexpr int kCyan = 10;
constexpr int kBlue = 11;
constexpr int kMagenta = 12;

// The site is 200 by 120 m: 12.5 ORV units to the metre; its ground rises
// 5 m per 100 m towards x and 10 m per 100 m towards y.
int ground(int x, int y) { return (x + 2 * y + 10) / 20; }

using Edge = std::tuple<int, int, int, int, int, int>;

// The edges of the chains of one colour, each with its end of lower x, y,
// height first, in that order.
std::vector<Edge> edgesOf(const tools::OrvModel& model, int colourCode) {
  std::vector<Edge> out;
  for (const tools::Chain& c : model.chains) {
    if (c.colourCode != colourCode) continue;
    for (size_t i = 1; i < c.points.size(); ++i) {
      tools::ModelPoint a = c.points[i - 1];
      tools::ModelPoint b = c.points[i];
      if (std::tie(b.x, b.y, b.height) < std::tie(a.x, a.y, a.height)) std::swap(a, b);
      out.emplace_back(a.x, a.y, a.height, b.x, b.y, b.height);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

class PavilionExample : public testing::Test {
 protected:
  void SetUp() override {
    const ProcessResult run = runTarnovex({kPavilion, dir.file("pavilion.orv"), "-M"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.err, "");
    const tools::OrvFile file = tools::readOrv(dir.read("pavilion.orv"));
    ASSERT_FALSE(file.error);
    model = tools::buildModel(file.records);
    ASSERT_TRUE(model.notes.empty());
    EXPECT_TRUE(model.faces.empty());
  }

  ScratchDir dir;
  tools::OrvModel model;
};

TEST_F(PavilionExample, TheTerrainFollowsTheSlopeWithItsInnerEdgesOnce) {
  const std::vector<Edge> edges = edgesOf(model, kGreen);
  // The outline of the site (8 edges) and the two inner lines (2 each).
  EXPECT_EQ(edges.size(), 12u);
  EXPECT_EQ(std::set<Edge>(edges.begin(), edges.end()).size(), edges.size());
  for (const auto& [x0, y0, h0, x1, y1, h1] : edges) {
    EXPECT_EQ(h0, ground(x0, y0));
    EXPECT_EQ(h1, ground(x1, y1));
  }
}

TEST_F(PavilionExample, PostsStandOnTheGroundUpToTheEaves) {
  // Each post a line from its ground height to the eaves at 60 m (750) and a
  // square cap there: the block's z scaled to reach them.
  std::vector<Edge> posts;
  for (const Edge& e : edgesOf(model, kCyan)) {
    if (std::get<0>(e) == std::get<3>(e) && std::get<1>(e) == std::get<4>(e)) posts.push_back(e);
    else EXPECT_EQ(std::get<2>(e), 750);
  }
  EXPECT_EQ(posts, (std::vector<Edge>{{750, 375, ground(750, 375), 750, 375, 750},
                                      {750, 1125, ground(750, 1125), 750, 1125, 750},
                                      {1750, 375, ground(1750, 375), 1750, 375, 750},
                                      {1750, 1125, ground(1750, 1125), 1750, 1125, 750}}));
  EXPECT_EQ(edgesOf(model, kCyan).size(), 4u + 16u);
}

TEST_F(PavilionExample, TheRoofAndTheBenchEachEdgeOnce) {
  // Four eaves and four hips up to the ridge point at 86 m (1075).
  const std::vector<Edge> roof = edgesOf(model, kRed);
  EXPECT_EQ(roof.size(), 8u);
  EXPECT_EQ(std::count_if(roof.begin(), roof.end(),
                          [](const Edge& e) { return std::get<2>(e) == 1075 || std::get<5>(e) == 1075; }),
            4);
  // The twelve edges of the box.
  const std::vector<Edge> bench = edgesOf(model, kMagenta);
  EXPECT_EQ(bench.size(), 12u);
  EXPECT_EQ(std::set<Edge>(bench.begin(), bench.end()).size(), 12u);
}

TEST_F(PavilionExample, ThePathAndTheSign) {
  // The path: one chain a metre above the ground.
  std::vector<const tools::Chain*> path;
  for (const tools::Chain& c : model.chains) {
    if (c.colourCode == kYellow) path.push_back(&c);
  }
  ASSERT_EQ(path.size(), 1u);
  EXPECT_EQ(path[0]->points.size(), 6u);
  for (const tools::ModelPoint& p : path[0]->points) EXPECT_NEAR(p.height, ground(p.x, p.y) + 13, 1);
  // The sign: a pole, a guy wire sloping down to the ground, and the round
  // board standing in the plane 19 m along y (238), 6 m (75) around its
  // centre at 34 m height (425).
  int board = 0;
  for (const tools::Chain& c : model.chains) {
    if (c.colourCode != kBlue || c.points.size() < 10) continue;
    ++board;
    for (const tools::ModelPoint& p : c.points) {
      EXPECT_EQ(p.y, 238);
      EXPECT_LE(std::abs(p.x - 250), 75);
      EXPECT_LE(std::abs(p.height - 425), 75);
    }
  }
  EXPECT_EQ(board, 1);
}

// Cut after any line of its entities, the drawing fails where its input
// ends, and what was written is what the whole drawing writes up to there:
// meshes and polylines in space draw as they read, and a cut count or vertex
// list is no fault of its own.
TEST(PavilionExampleCut, EveryLineCutFailsWithAPrefixOfTheOutput) {
  expectEveryEntityLineCutWritesAPrefix(fileText(kPavilion));
}

}  // namespace
}  // namespace tarnovex::test
