// The bundled drawing in the style of a current CAD program
// (examples/bracket-r2000.dxf): with -M the program converts it, and the model
// holds the plate and its features where the drawing has them; without -M it
// refuses the drawing and says that -M reads it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/process_runner.h"
#include "tools/orv_model.h"
#include "tools/orv_reader.h"

namespace tarnovex::test {
namespace {

const std::string kExample = std::string(TARNOVEX_SOURCE_DIR) + "/examples/bracket-r2000.dxf";

// Colour codes of the layers: HOLES red (1), CENTER blue (5), OUTLINE green (3).
constexpr int kRed = 7;
constexpr int kBlue = 11;
constexpr int kGreen = 9;

struct Box {
  int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
  void add(const tools::ModelPoint& p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
};

Box boxOf(const std::vector<tools::ModelPoint>& points) {
  Box b;
  for (const tools::ModelPoint& p : points) b.add(p);
  return b;
}

std::vector<tools::Chain> chainsOf(const tools::OrvModel& model, int colourCode, size_t minPoints) {
  std::vector<tools::Chain> out;
  for (const tools::Chain& c : model.chains) {
    if (c.colourCode == colourCode && c.points.size() >= minPoints) out.push_back(c);
  }
  return out;
}

class BracketExample : public testing::Test {
 protected:
  void SetUp() override {
    const ProcessResult run = runTarnovex({kExample, dir.file("bracket.orv"), "-M"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.err, "");
    const tools::OrvFile file = tools::readOrv(dir.read("bracket.orv"));
    ASSERT_FALSE(file.error);
    ASSERT_EQ(file.headers.size(), 1u);
    header = file.headers[0];
    model = tools::buildModel(file.records);
    ASSERT_TRUE(model.notes.empty());
  }

  ScratchDir dir;
  tools::OrvHeader header;
  tools::OrvModel model;
};

TEST_F(BracketExample, EverythingLiesOnThePlate) {
  // The extents (0, 0)-(160, 100): area code 7, 15.625 ORV units per mm. The
  // sheet border in paper space and the line on the layer that is off would
  // reach outside.
  EXPECT_EQ(header.areaCode, 7);
  Box all;
  for (const tools::Chain& c : model.chains) {
    for (const tools::ModelPoint& p : c.points) all.add(p);
  }
  for (const tools::Face& f : model.faces) {
    for (const tools::ModelPoint& p : f.corners) all.add(p);
  }
  EXPECT_EQ(all.minX, 0);
  EXPECT_EQ(all.minY, 0);
  EXPECT_EQ(all.maxX, 2500);
  EXPECT_EQ(all.maxY, 1563);
  // The outline with rounded corners stands 8 mm high: walls of vertical faces.
  size_t walls = 0;
  for (const tools::Face& f : model.faces) {
    walls += f.colourCode == kGreen && std::any_of(f.corners.begin(), f.corners.end(),
                                                   [](const auto& p) { return p.height == 125; });
  }
  EXPECT_GT(walls, 40u);
}

TEST_F(BracketExample, FourHolesFromTheBlockArray) {
  const std::vector<tools::Chain> holes = chainsOf(model, kRed, 3);
  ASSERT_EQ(holes.size(), 4u);
  std::vector<std::pair<int, int>> centres;
  for (const tools::Chain& c : holes) {
    const Box b = boxOf(c.points);
    EXPECT_NEAR(b.maxX - b.minX, 156, 1);  // radius 5
    centres.emplace_back((b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2);
  }
  std::sort(centres.begin(), centres.end());
  EXPECT_EQ(centres, (std::vector<std::pair<int, int>>{{312, 312}, {312, 1250}, {2187, 312}, {2187, 1250}}));
}

TEST_F(BracketExample, TheMirroredArcFacesItsTwin) {
  // Of the CENTER layer's chains, the two arcs have more than two points; the
  // mirrored one lies left of x = 80 mm and is the other's mirror image.
  std::vector<tools::Chain> arcs = chainsOf(model, kBlue, 3);
  ASSERT_EQ(arcs.size(), 2u);
  std::sort(arcs.begin(), arcs.end(),
            [](const tools::Chain& a, const tools::Chain& b) { return a.points[0].x < b.points[0].x; });
  const Box left = boxOf(arcs[0].points);
  const Box right = boxOf(arcs[1].points);
  EXPECT_NEAR(left.minX, 828, 1);   // 53 mm: bulging to the left
  EXPECT_NEAR(right.maxX, 1672, 1); // 107 mm: bulging to the right
  for (const tools::ModelPoint& p : arcs[1].points) {
    const bool mirrored = std::any_of(arcs[0].points.begin(), arcs[0].points.end(), [&](const auto& q) {
      return std::abs(q.x - (2500 - p.x)) <= 1 && std::abs(q.y - p.y) <= 1;
    });
    EXPECT_TRUE(mirrored) << p.x << "," << p.y;
  }
}

TEST_F(BracketExample, EllipsesAndTheSlot) {
  std::vector<Box> shapes;
  for (const tools::Chain& c : chainsOf(model, kGreen, 20)) shapes.push_back(boxOf(c.points));
  auto has = [&](int minX, int minY, int maxX, int maxY) {
    return std::any_of(shapes.begin(), shapes.end(), [&](const Box& b) {
      return std::abs(b.minX - minX) <= 1 && std::abs(b.minY - minY) <= 1 &&
             std::abs(b.maxX - maxX) <= 1 && std::abs(b.maxY - maxY) <= 1;
    });
  };
  EXPECT_TRUE(has(281, 688, 656, 875));    // the window: 18..42 by 44..56 mm
  EXPECT_TRUE(has(1938, 594, 2031, 969));  // the half ellipse: 124..130 by 38..62 mm
  // The slot's round ends: 24-segment semicircles of radius 5 mm.
  EXPECT_TRUE(has(1562, 703, 1641, 859));
  EXPECT_TRUE(has(859, 703, 938, 859));
}

TEST_F(BracketExample, PreviewDrawsEveryChainAndFace) {
  for (const char* view : {"top", "iso"}) {
    SCOPED_TRACE(view);
    const ProcessResult r = runProgram(
        ORVVIEW_BINARY, {dir.file("bracket.orv"), "-o", dir.file("bracket.svg"), "--view", view});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string svg = dir.read("bracket.svg");
    size_t polylines = 0;
    for (size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
      ++polylines;
    }
    EXPECT_GE(polylines, model.chains.size());
  }
}

TEST(BracketExampleWithoutSwitch, RefusedWithTheHint) {
  ScratchDir dir;
  const ProcessResult run = runTarnovex({kExample, dir.file("bracket.orv")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "tarnovex: " + kExample +
                         ": no line ends with CR LF; DXF lines must end with CR LF"
                         " (drawings of later DXF versions convert with -M)\n");
  EXPECT_EQ(dir.read("bracket.orv"), "");
}

}  // namespace
}  // namespace tarnovex::test
