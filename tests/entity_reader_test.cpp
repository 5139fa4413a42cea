// The entity reader: carried-over groups, BYLAYER/BYBLOCK, the dispatcher's
// structure rules.

#include <gtest/gtest.h>

#include <bit>

#include "entities/block_transform.h"
#include "entities/entity_reader.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

TEST(ReadEntityGroups, ColourAndLineTypeResolution) {
  struct Case {
    const char* what;
    std::vector<std::string> groups;  // after 0 LINE, 8 WALLS
    int colourCode, style;
  };
  const Case cases[] = {
      {"layer colour and line type", {}, 8, 3},
      {"own colour", {"62", "4"}, 10, 3},
      {"BYBLOCK colour outside a block is 7", {"62", "0"}, 13, 3},
      {"BYLAYER line type name gives 0", {"6", "BYLAYER"}, 8, 0},
      {"BYBLOCK line type outside a block is 1", {"6", "BYBLOCK"}, 8, 1},
      {"explicit 256 is BYLAYER", {"62", "256"}, 8, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> e = {"0", "LINE", "8", "WALLS", "10", "0", "20", "0", "11", "5", "21", "0"};
    e.insert(e.end(), c.groups.begin(), c.groups.end());
    const auto r = entityRecords(e, {{"0", 7}, {"WALLS", 2, "DASHED"}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].attribute & 15, c.colourCode);
    EXPECT_EQ((r[0].attribute >> 4) & 15, c.style);
  }
}

TEST(ReadEntityGroups, OmittedGroupsCarryOverFromAnyEarlierEntity) {
  // The TEXT's group 11 is left in the entity state; the LINE without one ends there.
  const auto r = entityRecords({"0", "TEXT", "8", "0", "11", "40", "21", "30", "0", "LINE", "8",
                                "0", "10", "0", "20", "0"});
  EXPECT_EQ(r, (std::vector<Record>{rec(0, 0, 0, 2, 0, 13), rec(40, 0, 30, 6, 0, 13)}));
}

TEST(ReadEntityGroups, ElevationThicknessColourAndLineTypeAreResetPerEntity) {
  const auto r = entityRecords({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "5", "21", "0",
                                "38", "7", "39", "3", "62", "1", "6", "DOT", "0", "LINE", "8",
                                "0", "10", "0", "20", "9", "11", "5", "21", "9"});
  ASSERT_EQ(r.size(), 6u + 2u);
  EXPECT_EQ(r[6], rec(0, 0, 9, 2, 0, 13));
}

TEST(ReadEntityGroups, UnknownLayerDropsTheEntityAndKeepsTheLayerValues) {
  const auto r = entityRecords({"0", "LINE", "8", "WALLS", "10", "0", "20", "0", "11", "5", "21",
                                "0", "0", "LINE", "8", "MISSING", "0", "LINE", "10", "0", "20",
                                "1", "11", "5", "21", "1"},
                               {{"0", 7}, {"WALLS", 2}});
  // The LINE without group 8 keeps layer WALLS's colour.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[2].attribute & 15, 8);
}

TEST(ReadEntityGroups, FrozenLayerIsUnknown) {
  EXPECT_TRUE(entityRecords({"0", "LINE", "8", "ICE", "10", "0", "20", "0", "11", "5", "21", "0"},
                            {{"0", 7}, {"ICE", 2, "CONTINUOUS", 1}})
                  .empty());
}

TEST(ReadEntityGroups, InsideABlock) {
  // The INSERT's layer has colour 2 and line type 4 (DASHDOT); the layer
  // table is empty.
  struct Case {
    const char* what;
    std::vector<std::string> groups;  // before the next entity's group 0
    int16_t blockColor, blockLineType;
    int16_t result, color, lineType;
  };
  const Case cases[] = {
      {"layer 0 takes the INSERT's layer", {"8", "0"}, 5, 3, 1, 2, 4},
      {"BYBLOCK takes the block values", {"8", "0", "62", "0", "6", "BYBLOCK"}, 5, 3, 1, 5, 3},
      {"BYBLOCK block values of BYLAYER go on to the layer", {"8", "0", "62", "0", "6", "BYBLOCK"},
       256, 256, 1, 2, 4},
      // An unknown layer leaves the layer values as they were (0 at the
      // start); colour and line type are resolved all the same.
      {"unknown layer", {"8", "NOWHERE", "62", "0"}, 5, 3, -1, 5, 0},
      {"unknown then layer 0", {"8", "NOWHERE", "8", "0"}, 5, 3, -1, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContextHarness h;
    ConversionContext& ctx = *h.ctx;
    ctx.transform.insideBlock = 1;
    ctx.transform.insertLayerColor = 2;
    ctx.transform.insertLayerLineType = 4;
    ctx.transform.blockColor = c.blockColor;
    ctx.transform.blockLineType = c.blockLineType;
    std::vector<std::string> lines = c.groups;
    lines.insert(lines.end(), {"0", "ENDBLK"});
    MemorySource text(dxfText(lines));
    ctx.input.attach(&text);
    EXPECT_EQ(readEntityGroups(ctx), c.result);
    EXPECT_EQ(ctx.entity.color, c.color);
    EXPECT_EQ(ctx.entity.lineType, c.lineType);
    EXPECT_EQ(ctx.entity.groupCode, 0);
    EXPECT_EQ(ctx.entity.groupValue, "ENDBLK");
  }
}

TEST(ReadEntityGroups, TwoLayerGroups) {
  // A LINE with two group 8, then a LINE without one, which keeps the layer
  // values the first left. Layers WALLS (colour 2, code 8) and ROOF (colour
  // 3, code 9).
  struct Case {
    const char* first;
    const char* second;
    std::vector<int> colourCodes;  // of the records written
  };
  const Case cases[] = {
      {"WALLS", "ROOF", {9, 9, 9, 9}},
      {"ROOF", "WALLS", {8, 8, 8, 8}},
      {"NOWHERE", "WALLS", {8, 8}},  // the first LINE is dropped
      {"WALLS", "NOWHERE", {8, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + ", " + c.second);
    const auto r = entityRecords({"0", "LINE", "8", c.first, "8", c.second, "10", "0", "20", "0",
                                  "11", "5", "21", "0", "0", "LINE", "10", "0", "20", "9", "11",
                                  "5", "21", "9"},
                                 {{"0", 7}, {"WALLS", 2}, {"ROOF", 3}});
    std::vector<int> codes;
    for (const Record& x : r) codes.push_back(x.attribute & 15);
    EXPECT_EQ(codes, c.colourCodes);
  }
}

TEST(DispatchEntities, StructureFaultsInTheEntitiesSection) {
  struct Case {
    const char* what;
    std::vector<std::string> entities;
    bool completed;
  };
  const Case cases[] = {
      // The stray group is reported by the dispatcher; the section loop then
      // meets the rest of the section and stops.
      {"group other than 0 first", {"8", "0", "0", "LINE"}, false},
      {"ENDBLK ends the section early", {"0", "ENDBLK", "0", "LINE"}, false},
      {"lower-case name is an unknown entity", {"0", "line", "10", "1"}, true},
      {"VERTEX outside a polyline is skipped", {"0", "VERTEX", "10", "1", "0", "SEQEND"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ConvertedText run =
        convertText(dxfText(drawingLines(c.entities, layerTable({{"0", 7}}))), unitScale());
    EXPECT_EQ(run.outcome.completed, c.completed);
    if (!c.completed) {
      EXPECT_EQ(run.errorCode, ErrorCode::BadStructure);
    }
  }
}

TEST(DispatchEntities, EscStopsTheConversion) {
  RunSetup setup = unitScale();
  setup.keys = {'x', 27};
  const ConvertedText run = convertText(
      dxfText(drawingLines({"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "5", "21", "0"})),
      setup);
  EXPECT_FALSE(run.outcome.completed);
  EXPECT_EQ(run.errorCode, ErrorCode::UserAbort);
}

TEST(TransformPoints, Cases) {
  struct Case {
    const char* what;
    InsertTransform t;
    float x, y, z, thickness;
    float ex, ey, ez, eThickness;
  };
  InsertTransform shifted;
  shifted.baseX = 1;
  shifted.offsetX = 10;
  shifted.scaleX = 2;
  InsertTransform raised;
  raised.scaleZ = 2;
  raised.baseZ = 1;
  raised.offsetZ = 5;
  InsertTransform turned;
  turned.rotation = static_cast<float>(90 * 0.0174532);
  turned.scaleX = 2;
  const Case cases[] = {
      {"reset values change nothing", InsertTransform{}, 3, 4, 5, 6, 3, 4, 5, 6},
      {"base, scale, offset", shifted, 3, 0, 0, 0, 14, 0, 0, 0},
      {"z and thickness", raised, 0, 0, 3, 4, 0, 0, 9, 8},
      {"x scaled before the rotation", turned, 1, 1, 0, 0, -1, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float xs[1] = {c.x}, ys[1] = {c.y};
    float z = c.z, thickness = c.thickness;
    EXPECT_EQ(transformPoints(c.t, xs, ys, z, thickness, 1), 1);
    EXPECT_NEAR(xs[0], c.ex, 1e-4);
    EXPECT_NEAR(ys[0], c.ey, 1e-4);
    EXPECT_EQ(z, c.ez);
    EXPECT_EQ(thickness, c.eThickness);
  }
}

TEST(TransformPoints, KeptCosineAndSineFollowTheRotation) {
  // One transform turned by one rotation after another gives, bit for bit,
  // what a fresh transform with that rotation gives.
  const float rotations[] = {0.3f, -0.0f, 0.0f, 1.570788f, 1.570788f, -0.0f, 0.3f};
  InsertTransform shared;
  shared.offsetY = -0.0f;  // so that the sign of a zero sine shows
  for (const float rotation : rotations) {
    SCOPED_TRACE(rotation);
    shared.rotation = rotation;
    InsertTransform fresh;
    fresh.offsetY = -0.0f;
    fresh.rotation = rotation;
    float xs[2] = {3, -0.0f}, ys[2] = {-0.0f, 0}, z = 0, h = 0;
    float fx[2] = {3, -0.0f}, fy[2] = {-0.0f, 0}, fz = 0, fh = 0;
    transformPoints(shared, xs, ys, z, h, 2);
    transformPoints(fresh, fx, fy, fz, fh, 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(std::bit_cast<uint32_t>(xs[i]), std::bit_cast<uint32_t>(fx[i])) << i;
      EXPECT_EQ(std::bit_cast<uint32_t>(ys[i]), std::bit_cast<uint32_t>(fy[i])) << i;
    }
  }
}

}  // namespace
}  // namespace tarnovex::test
