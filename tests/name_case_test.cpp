// -M: layer, block and line-type names compare without regard to ASCII
// letter case, as CAD programs compare them; of two entries whose names differ
// only in case the first counts. Without -M names compare byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/layer_table.h"
#include "dxf/name_store.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// A door block and a wall drawn with the names spelt as `names` says: the
// layer of the wall, the block inserted, the line types of the wall and of
// the INSERT, the line type of the block's line (BYBLOCK) and the layer of
// its circle.
struct Spelling {
  std::string wallLayer, block, wallLineType, insertLineType, byBlock, circleLayer;
};

Groups doorBlock(const std::string& name, const Spelling& s, const std::string& radius = "30.0") {
  return modernBlock(
      name, joined({modernEntity("LINE", "0", "AcDbLine",
                                 {"10", "0.0", "20", "0.0", "30", "0.0", "11", "90.0", "21", "0.0",
                                  "31", "0.0"},
                                 {"6", s.byBlock}),
                    modernEntity("CIRCLE", s.circleLayer, "AcDbCircle",
                                 {"10", "45.0", "20", "45.0", "30", "0.0", "40", radius})}));
}

Groups wallAndDoor(const Spelling& s) {
  return joined({
      modernEntity("LINE", s.wallLayer, "AcDbLine",
                   {"10", "0.0", "20", "0.0", "30", "0.0", "11", "800.0", "21", "0.0", "31", "0.0"},
                   {"6", s.wallLineType}),
      modernEntity("INSERT", "DOORS", "AcDbBlockReference",
                   {"2", s.block, "10", "300.0", "20", "0.0", "30", "0.0"},
                   {"6", s.insertLineType}),
  });
}

const std::vector<LayerDef> kLayers = {{"0", 7}, {"Walls", 1, "Dashed"}, {"DOORS", 3, "hidden"}};
const Spelling kAsDefined = {"Walls", "Door", "Dot", "DashDot", "ByBlock", "Walls"};

std::vector<Record> converted(const Spelling& s, const std::vector<LayerDef>& layers,
                              const Groups& blocks, RunSetup setup = modernScale()) {
  return modernRecords(wallAndDoor(s), layers, blocks, setup);
}

TEST(NameCase, NamesMatchWithoutLetterCase) {
  const std::vector<Record> defined = converted(kAsDefined, kLayers, doorBlock("Door", kAsDefined));
  // The names as the table holds them, and in capitals, draw the same as the
  // same drawing written in capitals throughout.
  const std::vector<LayerDef> capitals = {{"0", 7}, {"WALLS", 1, "DASHED"}, {"DOORS", 3, "HIDDEN"}};
  const Spelling upper = {"WALLS", "DOOR", "DOT", "DASHDOT", "BYBLOCK", "WALLS"};
  EXPECT_EQ(defined, converted(upper, capitals, doorBlock("DOOR", upper)));
  ASSERT_GT(defined.size(), 20u);

  const Spelling spellings[] = {
      {"walls", "door", "dot", "dashdot", "byblock", "wALLS"},
      {"WALLS", "DOOR", "DOT", "DASHDOT", "BYBLOCK", "WALLS"},
      {"wAlLs", "dOoR", "dOt", "Dashdot", "BYblock", "walls"},
  };
  for (const Spelling& s : spellings) {
    SCOPED_TRACE(s.wallLayer + " " + s.block + " " + s.wallLineType);
    EXPECT_EQ(converted(s, kLayers, doorBlock("Door", kAsDefined)), defined);
  }
  // The parts of a conversion on several threads look the names up alike.
  RunSetup parts = modernScale();
  parts.threads = 3;
  parts.chunkBytes = 64;
  EXPECT_EQ(converted(spellings[0], kLayers, doorBlock("Door", kAsDefined), parts), defined);
}

TEST(NameCase, OfTwoEntriesDifferingInCaseTheFirstCounts) {
  const std::vector<Record> defined = converted(kAsDefined, kLayers, doorBlock("Door", kAsDefined));
  // A second layer "WALLS" of another colour and line type, a second block
  // "DOOR" with a larger circle: neither is used.
  std::vector<LayerDef> twice = kLayers;
  twice.push_back({"WALLS", 5, "DIVIDE"});
  const Groups blocks =
      joined({doorBlock("Door", kAsDefined), doorBlock("DOOR", kAsDefined, "40.0")});
  EXPECT_EQ(converted(kAsDefined, twice, blocks), defined);
  const Spelling upper = {"WALLS", "DOOR", "DOT", "DASHDOT", "BYBLOCK", "WALLS"};
  EXPECT_EQ(converted(upper, twice, blocks), defined);
}

TEST(NameCase, ByLayerTakesTheLayersLineType) {
  // Current writers put "ByLayer" in group 6: the entity takes the line type
  // of its layer (DASHED, style 3), as without the group.
  const auto wall = [](const std::string& lineType) {
    Groups before;
    if (!lineType.empty()) before = {"6", lineType};
    return modernEntity(
        "LINE", "Walls", "AcDbLine",
        {"10", "0.0", "20", "0.0", "30", "0.0", "11", "800.0", "21", "0.0", "31", "0.0"}, before);
  };
  const std::vector<Record> layers = modernRecords(wall(""), kLayers);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].attribute & 0xF0, 3 * 16);
  for (const char* name : {"ByLayer", "BYLAYER", "bylayer"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(modernRecords(wall(name), kLayers), layers);
  }
  EXPECT_EQ(modernRecords(wall("Continuous"), kLayers)[0].attribute & 0xF0, 0);
  // Without -M the name BYLAYER is a line type of its own: continuous.
  const std::vector<std::string> r12 = {"0",   "LINE", "8",   "WALLS", "6",     "BYLAYER", "10",
                                        "0.0", "20",   "0.0", "11",    "800.0", "21",      "0.0"};
  EXPECT_EQ(entityRecords(r12, {{"0", 7}, {"WALLS", 1, "DASHED"}})[0].attribute & 0xF0, 0);
}

TEST(NameCase, WithoutTheSwitchNamesCompareByteForByte) {
  const std::vector<std::string> line = {"0",   "LINE", "8",   "walls", "6",     "Dashed", "10",
                                         "0.0", "20",   "0.0", "11",    "800.0", "21",     "0.0"};
  // The layer "walls" is not "Walls": the entity on it is not drawn.
  EXPECT_TRUE(entityRecords(line, {{"0", 7}, {"Walls", 1}}).empty());
  const std::vector<Record> exact = entityRecords(line, {{"0", 7}, {"walls", 1}});
  ASSERT_EQ(exact.size(), 2u);
  // "Dashed" is no line type of the table: continuous (style 0).
  EXPECT_EQ(exact[0].attribute & 0xF0, 0);
}

TEST(NameCase, LineTypeCodes) {
  const struct {
    const char* name;
    int16_t exact;
    int16_t ignoringCase;
  } cases[] = {
      {"DASHED", 3, 3},     {"Dashed", 0, 3},   {"dot", 0, 1},     {"Hidden", 0, 2},
      {"DashDot", 0, 4},    {"divide", 0, 5},   {"ByBlock", 0, 8}, {"ByLayer", 0, 0},
      {"Continuous", 0, 0}, {"DASHDOTX", 0, 0}, {"Dashed2", 0, 0}, {"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lineTypeCode(c.name), c.exact);
    EXPECT_EQ(lineTypeCode(c.name, true), c.ignoringCase);
  }
}

TEST(NameCase, ListFoldsOnlyAsciiLetters) {
  NamedList<LayerRecord> list;
  list.ignoreCase(true);
  const std::string longName(70, 'L');
  for (const char* name : {"Walls", "WALLS", "\xC3\x84rger", "Layer-1_$"}) {
    ASSERT_TRUE(list.append(LayerRecord{name, 1, 0}));
  }
  ASSERT_TRUE(list.append(LayerRecord{longName, 2, 0}));
  EXPECT_EQ(list.indexOf("walls"), 0);
  EXPECT_EQ(list.indexOf("wALLS"), 0);  // the first of the two
  EXPECT_EQ(list.indexOf("\xC3\x84RGER"), 2);
  EXPECT_EQ(list.indexOf("\xC3\xA4rger"), -1);  // a UTF-8 small letter is another byte
  EXPECT_EQ(list.indexOf("LAYER-1_$"), 3);
  EXPECT_EQ(list.indexOf(std::string(70, 'l')), 4);
  EXPECT_EQ(list.indexOf("Wall"), -1);
  EXPECT_EQ(list.find("WaLlS")->name, "Walls");

  NamedList<LayerRecord> exact;
  ASSERT_TRUE(exact.append(LayerRecord{"Walls", 1, 0}));
  EXPECT_EQ(exact.indexOf("Walls"), 0);
  EXPECT_EQ(exact.indexOf("walls"), -1);
}

}  // namespace
}  // namespace tarnovex::test
