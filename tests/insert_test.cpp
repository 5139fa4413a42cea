// Block instances: the transform, the INSERT level's save and restore, arrays,
// nesting, colours inside blocks and the bound on self-inserting blocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include "dxf/block_index.h"
#include "dxf/group_reader.h"
#include "dxf/layer_table.h"
#include "entities/block_transform.h"
#include "entities/insert_converter.h"
#include "tests/conversion_fixture.h"
#include "tests/process_runner.h"
#include "tests/text_context.h"

namespace tarnovex::test {
namespace {

using Lines = std::vector<std::string>;

Lines joined(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A block definition as the BLOCKS section holds it: header on layer "0"
// with flags 0 and the base point, the entities, ENDBLK.
Lines block(const std::string& name, const Lines& entities,
            const Lines& base = {"10", "0", "20", "0"}) {
  Lines out = {"0", "BLOCK", "8", "0", "2", name, "70", "0"};
  out.insert(out.end(), base.begin(), base.end());
  out.insert(out.end(), entities.begin(), entities.end());
  out.insert(out.end(), {"0", "ENDBLK"});
  return out;
}

Lines line(double x0, double y0, double x1, double y1, const Lines& extra = {}) {
  Lines out = {"0", "LINE", "8", "0"};
  out.insert(out.end(), extra.begin(), extra.end());
  for (auto [code, v] : {std::pair{"10", x0}, {"20", y0}, {"11", x1}, {"21", y1}}) {
    out.insert(out.end(), {code, std::to_string(v)});
  }
  return out;
}

Lines insert(const std::string& name, double x, double y, const Lines& extra = {},
             const std::string& layer = "0") {
  Lines out = {"0", "INSERT", "8", layer, "2", name};
  out.insert(out.end(), {"10", std::to_string(x), "20", std::to_string(y)});
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

// The two records of a thin line of the given colour code, not chained.
std::vector<Record> thin(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int colourCode = 13,
                         int style = 0) {
  return {rec(x0, 0, y0, 2, style, colourCode), rec(x1, 0, y1, 6, style, colourCode)};
}

std::vector<Record> concat(std::initializer_list<std::vector<Record>> parts) {
  std::vector<Record> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// ---- transformPoints ------------------------------------------------------

TEST(TransformPoints, MovesElevationEvenWithoutPoints) {
  InsertTransform t;
  t.offsetZ = 5;
  float z = 1;
  float thickness = 2;
  transformPoints(t, nullptr, nullptr, z, thickness, 0);
  EXPECT_EQ(z, 6.0f);
  EXPECT_EQ(thickness, 2.0f);
}

// ---- one INSERT level, driven directly ------------------------------------

// The blocks every case below may insert.
const Lines kBlocks = joined({
    // Its flags 3 overwrite the shared field of group 70 at each instance.
    {"0", "BLOCK", "8", "0", "2", "PLAIN", "70", "3", "10", "5", "20", "6",
     "0", "TEXT", "8", "0", "11", "7", "1", "x",
     "0", "ENDBLK"},
    block("SELF", insert("SELF", 1, 1)),
    block("PING", insert("PONG", 2, 2)),
    block("PONG", insert("PING", 3, 3)),
    {"0", "BLOCK", "8", "NOWHERE", "2", "GHOST", "0", "ENDBLK"},
    block("NESTED", joined({insert("PLAIN", 9, 9, {"70", "2", "71", "2", "44", "3"}),
                            insert("NONE", 4, 4)})),
});

// A context positioned at the INSERT's group 0: the blocks are indexed, the
// layer "WALLS" is known, and the INSERT is followed by a TEXT.
struct InsertLevel {
  explicit InsertLevel(const Lines& insertGroups)
      : lines(joined({kBlocks, {"0", "ENDSEC"}, {"0", "INSERT"}, insertGroups,
                      {"0", "TEXT", "1", "after", "0", "ENDSEC"}})),
        text(lines) {
    ConversionContext& ctx = *text.ctx;
    addLayer(ctx, "WALLS", 2, 3);
    EXPECT_EQ(readBlocksSection(ctx), 1);
    ctx.entity.groupCode = readGroup(ctx, ctx.entity.groupValue);
    EXPECT_EQ(ctx.entity.groupValue.view(), "INSERT");
  }
  // Where the input stands once the group 0 "TEXT" after the INSERT is read.
  int32_t afterInsert() const { return lineOffset(lines, lines.size() - 4); }

  Lines lines;
  LinesContext text;
};

void expectSameTransform(const InsertTransform& a, const InsertTransform& b) {
  EXPECT_EQ(a.insideBlock, b.insideBlock);
  EXPECT_EQ(a.blockLineType, b.blockLineType);
  EXPECT_EQ(a.blockColor, b.blockColor);
  EXPECT_EQ(a.baseX, b.baseX);
  EXPECT_EQ(a.baseY, b.baseY);
  EXPECT_EQ(a.baseZ, b.baseZ);
  EXPECT_EQ(a.offsetX, b.offsetX);
  EXPECT_EQ(a.offsetY, b.offsetY);
  EXPECT_EQ(a.offsetZ, b.offsetZ);
  EXPECT_EQ(a.scaleX, b.scaleX);
  EXPECT_EQ(a.scaleY, b.scaleY);
  EXPECT_EQ(a.scaleZ, b.scaleZ);
  EXPECT_EQ(a.rotation, b.rotation);
  EXPECT_EQ(a.insertLayerColor, b.insertLayerColor);
  EXPECT_EQ(a.insertLayerLineType, b.insertLayerLineType);
}

// The transform of an instance being converted, as an enclosing INSERT
// leaves it for a nested one.
InsertTransform enclosingTransform() {
  InsertTransform t;
  t.insideBlock = 1;
  t.blockLineType = 3;
  t.blockColor = 5;
  t.baseX = 1;
  t.baseY = 2;
  t.baseZ = 3;
  t.offsetX = 100;
  t.offsetY = 200;
  t.offsetZ = 10;
  t.scaleX = 2;
  t.scaleY = 0.5f;
  t.scaleZ = 4;
  t.rotation = 0.25f;
  t.insertLayerColor = 6;
  t.insertLayerLineType = 4;
  return t;
}

TEST(InsertLevel, GoesOnExactlyAfterTheInsert) {
  struct Case {
    const char* label;
    Lines groups;
  };
  const Case cases[] = {
      {"one instance", {"8", "WALLS", "2", "PLAIN", "10", "1", "20", "2"}},
      {"array of six", {"8", "WALLS", "2", "PLAIN", "70", "3", "71", "2", "44", "10", "45", "20"}},
      {"nested array", {"2", "NESTED", "41", "2", "50", "30", "62", "4", "6", "DOT"}},
      {"block not defined", {"2", "NONE"}},
      {"no columns", {"2", "PLAIN", "70", "0"}},
      {"negative rows", {"2", "PLAIN", "71", "-1"}},
      {"block inserting itself", {"2", "SELF", "70", "2", "71", "2"}},
      {"two blocks inserting each other", {"2", "PING"}},
      {"block header on an unknown layer", {"2", "GHOST", "70", "2"}},
  };
  for (const Case& c : cases) {
    for (bool nested : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.label << (nested ? ", nested" : ", top level"));
      InsertLevel level(c.groups);
      ConversionContext& ctx = *level.text.ctx;
      if (nested) ctx.transform = enclosingTransform();
      const InsertTransform before = ctx.transform;

      EXPECT_EQ(convertInsert(ctx), 1);
      EXPECT_EQ(ctx.entity.groupCode, 0);
      EXPECT_EQ(ctx.entity.groupValue.view(), "TEXT");
      EXPECT_EQ(inputPosition(ctx), level.afterInsert());
      expectSameTransform(ctx.transform, before);
      EXPECT_EQ(ctx.nesting.depth, 0);
      EXPECT_EQ(ctx.run.errorCode, ErrorCode::None);

      GroupText value;
      EXPECT_EQ(readGroup(ctx, value), 1);
      EXPECT_EQ(value.view(), "after");
    }
  }
}

TEST(InsertLevel, UnknownLayerDropsTheInsert) {
  InsertLevel level({"8", "ROOF", "2", "PLAIN"});
  ConversionContext& ctx = *level.text.ctx;
  EXPECT_EQ(convertInsert(ctx), -1);
  EXPECT_EQ(ctx.entity.groupValue.view(), "TEXT");
  EXPECT_EQ(inputPosition(ctx), level.afterInsert());
  expectSameTransform(ctx.transform, InsertTransform{});
}

TEST(InsertLevel, NestedInsertionPointIsTransformedOnACopy) {
  InsertLevel level({"2", "NONE", "10", "30", "20", "40", "38", "3"});
  ConversionContext& ctx = *level.text.ctx;
  ctx.transform = enclosingTransform();
  convertInsert(ctx);
  EXPECT_EQ(ctx.entity.pointX[0], 30.0f);
  EXPECT_EQ(ctx.entity.pointY[0], 40.0f);
  EXPECT_EQ(ctx.entity.elevation, 3.0f);
}

TEST(InsertLevel, EntityStateKeepsWhatTheBlockLeft) {
  // Only the current group is restored: the values of the block header and
  // entities read for the last instance stay, as after any entity.
  InsertLevel level({"2", "PLAIN", "10", "1", "20", "2"});
  ConversionContext& ctx = *level.text.ctx;
  convertInsert(ctx);
  EXPECT_EQ(ctx.entity.pointX[0], 5.0f);
  EXPECT_EQ(ctx.entity.pointY[0], 6.0f);
  EXPECT_EQ(ctx.entity.pointX[1], 7.0f);
  EXPECT_EQ(ctx.entity.name.view(), "PLAIN");
  EXPECT_EQ(ctx.entity.flags, 3);
}

// ---- whole drawings -------------------------------------------------------

// A mark of length 5 along x at the block's base point (0, 0).
const Lines kMark = block("MARK", line(0, 0, 5, 0));
const Lines kArray = {"70", "3", "71", "2", "44", "10", "45", "20"};
// An attribute and the entity that closes the INSERT's attributes.
const Lines kAttribute = {"0", "ATTRIB", "8", "0", "10", "1", "20", "1", "1", "TAG",
                          "0", "SEQEND", "8", "0"};

TEST(InsertDrawing, ArrayRunsColumnByColumnTheRowsOfEachFirst) {
  // The block's own flags 0 would end the array after one column if the
  // column count were read again after each instance.
  const auto r = entityRecords(insert("MARK", 100, 100, kArray), {{"0", 7}}, kMark);
  EXPECT_EQ(r, concat({thin(100, 100, 105, 100), thin(100, 120, 105, 120),
                       thin(110, 100, 115, 100), thin(110, 120, 115, 120),
                       thin(120, 100, 125, 100), thin(120, 120, 125, 120)}));
}

TEST(InsertDrawing, RotationTurnsTheInstancesButNotTheArraySteps) {
  Lines groups = kArray;
  groups.insert(groups.end(), {"50", "90"});
  const auto r = entityRecords(insert("MARK", 100, 100, groups), {{"0", 7}}, kMark);
  EXPECT_EQ(r, concat({thin(100, 100, 100, 105), thin(100, 120, 100, 125),
                       thin(110, 100, 110, 105), thin(110, 120, 110, 125),
                       thin(120, 100, 120, 105), thin(120, 120, 120, 125)}));
}

TEST(InsertDrawing, InsertWithoutScaleRotationOrArrayGroupsDrawsOnce) {
  // The first INSERT leaves scale, rotation and counts in EntityState; the
  // second starts from the defaults again.
  const auto r = entityRecords(
      joined({insert("MARK", 0, 0, {"41", "2", "50", "90", "70", "2", "44", "50"}),
              insert("MARK", 300, 400)}),
      {{"0", 7}}, kMark);
  EXPECT_EQ(r, concat({thin(0, 0, 0, 10), thin(50, 0, 50, 10), thin(300, 400, 305, 400)}));
}

TEST(InsertDrawing, BlockHeaderWithoutBasePointBasesAtTheOrigin) {
  const Lines blocks = block("NOBASE", line(0, 0, 5, 0), {});
  const auto r = entityRecords(insert("NOBASE", 100, 100), {{"0", 7}}, blocks);
  EXPECT_EQ(r, thin(100, 100, 105, 100));
}

TEST(InsertDrawing, BasePointLandsOnTheInsertionPoint) {
  const Lines blocks = block("BASED", line(10, 20, 15, 20), {"10", "10", "20", "20", "38", "2"});
  const auto r = entityRecords(insert("BASED", 100, 100, {"38", "7"}), {{"0", 7}}, blocks);
  EXPECT_EQ(r, (std::vector<Record>{rec(100, 5, 100, 2, 0, 13), rec(105, 5, 100, 6, 0, 13)}));
}

TEST(InsertDrawing, NestedScalesMultiplyAndTheInnerPointIsCarried) {
  const Lines blocks = joined({block("INNER", line(0, 0, 10, 0)),
                               block("OUTER", insert("INNER", 5, 7, {"41", "3"}))});
  const auto r = entityRecords(insert("OUTER", 1000, 0, {"41", "2"}), {{"0", 7}}, blocks);
  EXPECT_EQ(r, thin(1010, 7, 1070, 7));
}

TEST(InsertDrawing, NestedRotationInAMirroringInstanceAddsToItsRotation) {
  // The scales multiply and the rotations add, so that the nested line turns
  // up by 90 degrees after the mirror has turned it to -x: it points down.
  const Lines blocks = joined({block("INNER", line(0, 0, 10, 0)),
                               block("OUTER", insert("INNER", 0, 0, {"50", "90"}))});
  const auto r = entityRecords(insert("OUTER", 1000, 100, {"41", "-1"}), {{"0", 7}}, blocks);
  EXPECT_EQ(r, thin(1000, 100, 1000, 90));
}

TEST(InsertDrawing, NestedArrayStepsTakeTheEnclosingScaleButNoRotation) {
  const Lines blocks = joined({block("INNER", line(0, 0, 10, 0)),
                               block("OUTER", insert("INNER", 0, 0, {"70", "2", "44", "10"}))});
  const auto r = entityRecords(insert("OUTER", 1000, 1000, {"41", "2", "42", "2", "50", "90"}),
                               {{"0", 7}}, blocks);
  EXPECT_EQ(r, concat({thin(1000, 1000, 1000, 1020), thin(1020, 1000, 1020, 1020)}));
}

TEST(InsertDrawing, NestedInsertDrawingNothingLeavesItsPointForTheNextEntity) {
  // The LINE has no groups 10 and 20: it starts where the nested INSERT's
  // own groups left the start point, in block coordinates.
  const Lines blocks = block("OUTER", joined({insert("NONE", 30, 40),
                                              {"0", "LINE", "8", "0", "11", "11", "21", "21"}}));
  const auto r = entityRecords(insert("OUTER", 1000, 0), {{"0", 7}}, blocks);
  EXPECT_EQ(r, thin(1030, 40, 1011, 21));
}

TEST(InsertDrawing, ColoursAndLineTypesInsideBlocks) {
  struct Case {
    const char* label;
    Lines blockEntity;  // extra groups of the LINE in the block
    Lines insertGroups;
    std::string insertLayer;
    int colourCode;
    int style;
  };
  const Case cases[] = {
      {"BYBLOCK colour takes the INSERT's colour", {"62", "0"}, {"62", "3"}, "0", 9, 0},
      {"BYBLOCK colour of a BYLAYER INSERT takes its layer's", {"62", "0"}, {}, "GREEN", 11, 0},
      {"layer 0 takes the INSERT's layer colour", {}, {}, "RED", 8, 0},
      {"layer 0 takes the INSERT's layer line type", {}, {}, "DOTTED", 13, 1},
      {"BYBLOCK line type takes the INSERT's", {"6", "BYBLOCK"}, {"6", "DASHED"}, "0", 10, 3},
      {"own colour stays", {"62", "1"}, {"62", "3"}, "RED", 7, 0},
  };
  const std::vector<LayerDef> layers = {
      {"0", 4}, {"GREEN", 5}, {"RED", 2}, {"DOTTED", 7, "DOT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Lines blocks = block("B", line(0, 0, 5, 0, c.blockEntity));
    const auto r = entityRecords(joined({insert("B", 10, 10, c.insertGroups, c.insertLayer),
                                         line(0, 0, 5, 0)}),
                                 layers, blocks);
    // The LINE after the INSERT lies on layer "0" in the ENTITIES section:
    // layer "0"'s own colour 4.
    EXPECT_EQ(r, concat({thin(10, 10, 15, 10, c.colourCode, c.style), thin(0, 0, 5, 0, 10)}));
  }
}

TEST(InsertDrawing, InsertsThatDrawNothing) {
  struct Case {
    const char* label;
    Lines entity;
  };
  const Lines blocks = joined({kMark, {"0", "BLOCK", "8", "NOWHERE", "2", "GHOST", "70", "0"},
                               line(0, 0, 5, 0), {"0", "ENDBLK"}});
  const Case cases[] = {
      {"block not defined", insert("NONE", 100, 100)},
      {"no columns", insert("MARK", 100, 100, {"70", "0"})},
      {"negative rows", insert("MARK", 100, 100, {"71", "-2"})},
      {"unknown layer on the INSERT", insert("MARK", 100, 100, {}, "NOWHERE")},
      {"unknown layer on the block header", insert("GHOST", 100, 100, {"70", "2", "71", "2"})},
      {"attributes after the INSERT", joined({insert("NONE", 100, 100, {"66", "1"}), kAttribute})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto r = entityRecords(joined({c.entity, line(1, 2, 3, 4)}), {{"0", 7}}, blocks);
    EXPECT_EQ(r, thin(1, 2, 3, 4));
  }
}

TEST(InsertDrawing, AttributesAfterADrawnInsertAreSkipped) {
  const auto r = entityRecords(
      joined({insert("MARK", 100, 100, {"66", "1"}), kAttribute, line(1, 2, 3, 4)}), {{"0", 7}},
      kMark);
  EXPECT_EQ(r, concat({thin(100, 100, 105, 100), thin(1, 2, 3, 4)}));
}

TEST(InsertDrawing, SelfInsertingBlocksTerminate) {
  // Each block is drawn once per chain of INSERTs: an INSERT of a block that
  // an enclosing INSERT is expanding draws nothing.
  const Lines blocks = joined({
      block("SELF", joined({line(0, 0, 5, 0), insert("SELF", 100, 0)})),
      block("PING", joined({line(0, 0, 0, 5), insert("PONG", 100, 0)})),
      block("PONG", joined({line(0, 0, 5, 5), insert("PING", 100, 0)})),
  });
  const auto r = entityRecords(
      joined({insert("SELF", 10, 10, {"70", "2", "44", "1000"}), insert("PING", 20, 20),
              line(1, 2, 3, 4)}),
      {{"0", 7}}, blocks);
  EXPECT_EQ(r, concat({thin(10, 10, 15, 10), thin(1010, 10, 1015, 10),  // SELF, two columns
                       thin(20, 20, 20, 25), thin(120, 20, 125, 25),    // PING, then PONG in it
                       thin(1, 2, 3, 4)}));
}

TEST(InsertDrawing, NestingStopsAtLevelSixtyFour) {
  // B1 inserts B2, ..., B64 inserts B65: the top-level INSERT is level 1, so
  // B65 would be level 65 and draws nothing. Each block draws a mark at its
  // own number along x.
  Lines blocks;
  for (int i = 1; i <= 65; ++i) {
    const Lines b = block("B" + std::to_string(i),
                          joined({line(i, 0, i, 5), insert("B" + std::to_string(i + 1), 0, 0)}));
    blocks.insert(blocks.end(), b.begin(), b.end());
  }
  const auto r =
      entityRecords(joined({insert("B1", 0, 0), line(1, 2, 3, 4)}), {{"0", 7}}, blocks);
  std::vector<Record> want;
  for (int16_t i = 1; i <= 64; ++i) {
    const auto mark = thin(i, 0, i, 5);
    want.insert(want.end(), mark.begin(), mark.end());
  }
  const auto after = thin(1, 2, 3, 4);
  want.insert(want.end(), after.begin(), after.end());
  EXPECT_EQ(r, want);
}

TEST(InsertDrawing, LargeArrayDrawsEveryInstance) {
  // 200 x 100 instances; each one costs one reading of the block.
  const auto r = entityRecords(insert("MARK", -10000, -10000, {"70", "200", "71", "100", "44",
                                                               "100", "45", "200"}),
                               {{"0", 7}}, kMark);
  ASSERT_EQ(r.size(), 2u * 200 * 100);
  EXPECT_EQ(r[2], rec(-10000, 0, -9800, 2, 0, 13));    // column 0, row 1
  EXPECT_EQ(r[200], rec(-9900, 0, -10000, 2, 0, 13));  // column 1, row 0
  EXPECT_EQ(r.back(), rec(9905, 0, 9800, 6, 0, 13));   // column 199, row 99
}

// ---- the program on files -------------------------------------------------

TEST(InsertProgram, ConvertsANestedArrayByteForByte) {
  ScratchDir dir;
  const Lines blocks =
      joined({kMark, block("TICK", line(0, 0, 5, 0, {"62", "0"})),
              block("PAIR", joined({insert("MARK", 0, 0), insert("TICK", 0, 10, {"62", "1"})}))});
  const Lines entities = insert("PAIR", 100, 200, {"70", "2", "44", "50", "62", "0"});
  dir.write("in.dxf", dxfText(drawingLines(entities, layerTable({{"0", 3}}), blocks)));
  const ProcessResult p = runTarnovex({dir.file("in.dxf"), dir.file("out.orv"), "-A", "7"});
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err, "");
  const std::string orv = dir.read("out.orv");
  const size_t header = orvHeaderSize(orv);
  ASSERT_GT(header, 0u);
  // The marks on layer "0" take the colour 3 of the top INSERT's layer through
  // both levels (colour code 9); the BYBLOCK tick takes its INSERT's colour 1.
  EXPECT_EQ(orv.substr(header), std::string(
      "\x64\x00\x00\x00\xc8\x00\x09\x02" "\x69\x00\x00\x00\xc8\x00\x09\x06"   // (100,200)-(105,200)
      "\x64\x00\x00\x00\xd2\x00\x07\x02" "\x69\x00\x00\x00\xd2\x00\x07\x06"   // (100,210)-(105,210)
      "\x96\x00\x00\x00\xc8\x00\x09\x02" "\x9b\x00\x00\x00\xc8\x00\x09\x06"   // (150,200)-(155,200)
      "\x96\x00\x00\x00\xd2\x00\x07\x02" "\x9b\x00\x00\x00\xd2\x00\x07\x06",  // (150,210)-(155,210)
      64));
}

TEST(InsertProgram, HouseExampleDrawsItsWindowsAndTrees) {
  ScratchDir dir;
  const ProcessResult p = runTarnovex(
      {std::string(TARNOVEX_SOURCE_DIR) + "/examples/house.dxf", dir.file("house.orv")});
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.err, "");
  const std::string orv = dir.read("house.orv");
  const size_t header = orvHeaderSize(orv);
  ASSERT_GT(header, 0u);
  const auto r = records(orv, header);

  // The drawing's unit factor is 0.2. The window block: an outline chain of
  // four lines, a transom and a mullion, all BYBLOCK, at elevation 900.
  const std::vector<Record> windows = {
      // At (1500, -75) on layer WALLS (colour 1).
      rec(300, 180, -15, 2, 0, 7), rec(540, 180, -15, 4, 0, 7), rec(540, 180, 15, 4, 0, 7),
      rec(300, 180, 15, 4, 0, 7), rec(300, 180, -15, 6, 0, 7),
      rec(300, 180, 0, 2, 0, 7), rec(540, 180, 0, 6, 0, 7),
      rec(420, 180, -15, 2, 0, 7), rec(420, 180, 15, 6, 0, 7),
      // At (12075, 1500) turned 90 degrees.
      rec(2415, 180, 300, 2, 0, 7), rec(2415, 180, 540, 4, 0, 7), rec(2385, 180, 540, 4, 0, 7),
      rec(2385, 180, 300, 4, 0, 7), rec(2415, 180, 300, 6, 0, 7),
      rec(2400, 180, 300, 2, 0, 7), rec(2400, 180, 540, 6, 0, 7),
      rec(2415, 180, 420, 2, 0, 7), rec(2385, 180, 420, 6, 0, 7)};
  const auto first = std::search(r.begin(), r.end(), windows.begin(), windows.end());
  ASSERT_NE(first, r.end());
  // Then four windows of colour 4 along x, 2800 apart, at (1000, 7925).
  const size_t row = static_cast<size_t>(first - r.begin()) + windows.size();
  ASSERT_LE(row + 36, r.size());
  for (int16_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto x = static_cast<int16_t>(200 + 560 * k);
    EXPECT_EQ(r[row + 9 * static_cast<size_t>(k)], rec(x, 180, 1585, 2, 0, 10));
  }

  // The trees, scaled 0.8, in three columns 1500 apart of two rows -1200
  // apart: the circles of radius 400 start at their rightmost point.
  std::vector<std::pair<int16_t, int16_t>> treeStarts;
  for (const Record& rr : r) {
    if (rr.attribute == 0x238 && rr.x % 100 == 64) treeStarts.emplace_back(rr.x, rr.y);
  }
  EXPECT_EQ(treeStarts, (std::vector<std::pair<int16_t, int16_t>>{
                            {364, -300}, {364, -540}, {664, -300}, {664, -540}, {964, -300},
                            {964, -540}}));
}

}  // namespace
}  // namespace tarnovex::test
