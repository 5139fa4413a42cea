// The bundled garden plan (examples/garden-r2000.dxf), in the style of a
// current CAD program: with -M its hatches are drawn as the closed outlines of
// their boundary paths and its splines as chains along their curves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"
#include "tools/orv_model.h"
#include "tools/orv_reader.h"

namespace tarnovex::test {
namespace {

const std::string kGarden = std::string(TARNOVEX_SOURCE_DIR) + "/examples/garden-r2000.dxf";

// Colour codes of the layers: PATH yellow (2), BEDS and TREES green (3), POND
// blue (5).
constexpr int kYellow = 8;
constexpr int kGreen = 9;
constexpr int kBlue = 11;

struct Box {
  int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
  bool operator==(const Box&) const = default;
};

Box boxOf(const tools::Chain& c) {
  Box b;
  for (const tools::ModelPoint& p : c.points) {
    b.minX = std::min(b.minX, p.x);
    b.maxX = std::max(b.maxX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

std::vector<tools::Chain> chainsOf(const tools::OrvModel& model, int colourCode) {
  std::vector<tools::Chain> out;
  for (const tools::Chain& c : model.chains) {
    if (c.colourCode == colourCode) out.push_back(c);
  }
  return out;
}

// Ends where it starts (a circle's chain within a unit of it).
bool closed(const tools::Chain& c) {
  return c.points.size() > 3 && std::abs(c.points.front().x - c.points.back().x) <= 1 &&
         std::abs(c.points.front().y - c.points.back().y) <= 1;
}

class GardenExample : public testing::Test {
 protected:
  void SetUp() override {
    const ProcessResult run = runTarnovex({kGarden, dir.file("garden.orv"), "-M"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.err, "");
    const tools::OrvFile file = tools::readOrv(dir.read("garden.orv"));
    ASSERT_FALSE(file.error);
    model = tools::buildModel(file.records);
    ASSERT_TRUE(model.notes.empty());
  }

  ScratchDir dir;
  tools::OrvModel model;
};

// The plot is 200 by 120 m: 12.5 ORV units to the metre.
TEST_F(GardenExample, ThePondAndItsIslandAreClosedOutlines) {
  std::vector<tools::Chain> pond = chainsOf(model, kBlue);
  ASSERT_EQ(pond.size(), 2u);
  for (const tools::Chain& c : pond) EXPECT_TRUE(closed(c));
  std::sort(pond.begin(), pond.end(), [](const auto& a, const auto& b) { return a.points.size() > b.points.size(); });
  // The pond's periodic spline edge, and the island's two bulged sides.
  EXPECT_EQ(boxOf(pond[0]), (Box{279, 413, 1137, 1119}));
  EXPECT_EQ(boxOf(pond[1]), (Box{650, 648, 825, 878}));
}

TEST_F(GardenExample, BedsAndTreesAreHatchOutlines) {
  std::vector<Box> boxes;
  for (const tools::Chain& c : chainsOf(model, kGreen)) {
    EXPECT_TRUE(closed(c));
    boxes.push_back(boxOf(c));
  }
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.minX < b.minX; });
  // Each tree (a block inserted three times) is a crown and the outline of
  // its hatched shade, a periodic spline edge; the beds are a hatch of lines
  // and arcs and one of a whole elliptic arc.
  EXPECT_EQ(boxes, (std::vector<Box>{{150, 1213, 350, 1413}, {193, 1252, 305, 1363},
                                     {1275, 1213, 1475, 1413}, {1318, 1252, 1430, 1363},
                                     {1588, 1125, 2163, 1325}, {1600, 355, 2150, 645},
                                     {2213, 150, 2413, 350}, {2255, 190, 2367, 300}}));
}

TEST_F(GardenExample, ThePathIsTwoSplines) {
  const std::vector<tools::Chain> path = chainsOf(model, kYellow);
  ASSERT_EQ(path.size(), 2u);
  // Through their fit points from the plot's left edge to its right.
  for (int i = 0; i < 2; ++i) {
    const tools::Chain& c = path[static_cast<size_t>(i)];
    EXPECT_EQ(c.points.front().x, 0);
    EXPECT_EQ(c.points.front().y, 50 + 100 * i);
    EXPECT_EQ(c.points.back().x, 2500);
    EXPECT_EQ(c.points.back().y, 825 + 100 * i);
    EXPECT_GT(c.points.size(), 10u);
  }
}

// Cut after any line of its entities, the drawing fails where its input
// ends: a hatch or spline reads its whole entity before it draws, so what was
// written is what the whole drawing writes up to that entity.
TEST(GardenExampleCut, EveryLineCutFailsWithAPrefixOfTheOutput) {
  expectEveryEntityLineCutWritesAPrefix(fileText(kGarden));
}

}  // namespace
}  // namespace tarnovex::test
