// The TABLES section and the LAYER table: which layers are entered, with what
// colour and line type, and where reading stops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/layer_table.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

using namespace std::string_literals;

// Feeds short group lists to readTablesSection and checks the layers left in the context, the
// return value and the recorded error. The helpers turn code and value lines into a DXF text
// behind a new context, and the stored records into values that can be compared and printed. A
// finished section returns 1, a malformed one returns -1 with a cause in the run, and a stray
// group inside a layer entry ends in a fatal report instead. Layers and the reading position live
// in the context, so successive calls on one context go on from each other.
struct Layer {
  std::string name;
  int16_t color;
  int16_t lineType;
  bool operator==(const Layer&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Layer. A
// failed comparison then shows WALLS/1/3 instead of raw bytes.
void PrintTo(const Layer& l, std::ostream* os) {
  *os << l.name << "/" << l.color << "/" << l.lineType;
}

// Keeps the order of entry and any duplicates, so a comparison covers both as well as the values.
std::vector<Layer> layersOf(const ConversionContext& ctx) {
  std::vector<Layer> out;
  for (size_t i = 0; i < ctx.names.layers.size(); ++i) {
    const LayerRecord& r = ctx.names.layers.at(i);
    out.push_back({r.name, r.color, r.lineType});
  }
  return out;
}

// A LAYER table with these groups after its group 2 "LAYER".
std::vector<std::string> layerTable(const std::vector<std::string>& groups) {
  // Codes and values alternate, so groups must hold an even number of strings. They bring their
  // own entry count, ENDTAB and ENDSEC, because nothing is added or closed here.
  std::vector<std::string> lines = {"0", "TABLE", "2", "LAYER"};
  lines.insert(lines.end(), groups.begin(), groups.end());
  return lines;
}

// The section's groups after its group 2 "TABLES", and a group that follows it.
std::unique_ptr<TextContext> tablesRun(std::vector<std::string> groups) {
  // The added group is a marker: after a good section the next read must return it, which shows
  // that ENDSEC was consumed and nothing beyond it.
  groups.insert(groups.end(), {"0", "AFTER"});
  return contextOn(dxfText(groups));
}

TEST(LayerTable, LineTypeCodes) {
  // The whole name has to match, in capitals: dashed, DASHED2 and DAS give 0. CONTINUOUS and
  // BYLAYER give 0 too, so the code alone does not tell an unknown name from these.
  const std::pair<const char*, int16_t> cases[] = {
      {"DOT", 1},        {"HIDDEN", 2},   {"DASHED", 3}, {"DASHDOT", 4}, {"DIVIDE", 5},
      {"BYBLOCK", 8},    {"CONTINUOUS", 0}, {"BYLAYER", 0}, {"dashed", 0}, {"DASHED2", 0},
      {"DAS", 0},        {"", 0},
  };
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(lineTypeCode(name), code);
  }
}

// The entry count (group 70) is an upper bound: with 3 announced, ENDTAB after two entries still
// ends the table well, and a count of 1.5 lets two entries in.
TEST(LayerTable, EntriesThatAreEntered) {
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    // Layers whose flags (group 70) have bit 1 set are left out: 1, 3 and 65 drop F1, F3 and F65,
    // while 64 and 0 keep T64 and T0.
    std::vector<Layer> layers;
  };
  // An entry starts with the colour and line type of the one before it in the same table: B gives
  // only a name and gets 5 and 2 from A, and so does C, although a frozen entry lies between them.
  // A new table starts from nothing, so the bare entry after the frozen A is entered with an empty
  // name, 0 and 0. In the LTYPE table, ENDTAB under code 2 is a name and must not close the table.
  const Case cases[] = {
      {"empty section", {"0", "ENDSEC"}, {}},
      {"every table kind in any order",
       {"0", "TABLE", "2", "STYLE", "70", "1", "0", "STYLE", "2", "STANDARD", "0", "ENDTAB",
        "0", "TABLE", "2", "LAYER", "70", "1", "0", "LAYER", "2", "WALLS", "62", "1", "6", "DASHED",
        "70", "0", "0", "ENDTAB",
        "0", "TABLE", "2", "VIEW", "70", "0", "0", "ENDTAB",
        "0", "TABLE", "2", "LTYPE", "70", "1", "0", "LTYPE", "2", "DASHED", "2", "ENDTAB", "0", "ENDTAB",
        "0", "ENDSEC"},
       {{"WALLS", 1, 3}}},
      {"count 3, two entries",
       layerTable({"70", "3", "0", "LAYER", "2", "A", "62", "1", "0", "LAYER", "2", "B", "62", "2",
                   "0", "ENDTAB", "0", "ENDSEC"}),
       {{"A", 1, 0}, {"B", 2, 0}}},
      {"count 0",
       layerTable({"70", "0", "0", "ENDTAB", "0", "ENDSEC"}), {}},
      {"fractional count",
       layerTable({"70", "1.5", "0", "LAYER", "2", "A", "0", "LAYER", "2", "B", "0", "ENDTAB",
                   "0", "ENDSEC"}),
       {{"A", 0, 0}, {"B", 0, 0}}},
      {"frozen layers",
       layerTable({"70", "9", "0", "LAYER", "2", "F1", "70", "1", "0", "LAYER", "2", "F3", "70", "3",
                   "0", "LAYER", "2", "T64", "70", "64", "0", "LAYER", "2", "F65", "70", "65",
                   "0", "LAYER", "2", "T0", "70", "0", "0", "ENDTAB", "0", "ENDSEC"}),
       {{"T64", 0, 0}, {"T0", 0, 0}}},
      {"colours and line types",
       layerTable({"70", "5", "0", "LAYER", "2", "OFF", "62", "-7", "6", "CONTINUOUS",
                   "0", "LAYER", "2", "DASH", "62", "3", "6", "DASHED",
                   "0", "LAYER", "2", "small", "62", "7abc", "6", "dashed",
                   "0", "LAYER", "2", "BIG", "62", "99999", "6", "BYBLOCK",
                   "0", "ENDTAB", "0", "ENDSEC"}),
       {{"OFF", -7, 0}, {"DASH", 3, 3}, {"small", 7, 0}, {"BIG", 32767, 8}}},
      {"values carry over between entries",
       layerTable({"70", "4", "0", "LAYER", "2", "A", "62", "5", "6", "HIDDEN",
                   "0", "LAYER", "2", "B",
                   "0", "LAYER", "70", "1",
                   "0", "LAYER", "2", "C", "70", "0",
                   "0", "ENDTAB", "0", "ENDSEC"}),
       {{"A", 5, 2}, {"B", 5, 2}, {"C", 5, 2}}},
      {"values start afresh in every table",
       {"0", "TABLE", "2", "LAYER", "70", "1", "0", "LAYER", "2", "A", "62", "5", "6", "DOT",
        "70", "1", "0", "ENDTAB",
        "0", "TABLE", "2", "LAYER", "70", "1", "0", "LAYER", "0", "ENDTAB", "0", "ENDSEC"},
       {{"", 0, 0}}},
      {"names whole, spaces dropped",
       layerTable({"70", "2", "0", "LAYER", "2", "first floor", "0", "LAYER", "2",
                   "A_LAYER_NAME_OF_FORTY_SIX_CHARACTERS_0123456789", "0", "ENDTAB", "0", "ENDSEC"}),
       {{"firstfloor", 0, 0}, {"A_LAYER_NAME_OF_FORTY_SIX_CHARACTERS_012345678", 0, 0}}},
      {"a zero byte ends a name",
       layerTable({"70", "1", "0", "LAYER", "2", "WALLS\0old"s, "6", "DOT\0X"s, "0", "ENDTAB",
                   "0", "ENDSEC"}),
       {{"WALLS", 0, 1}}},
      {"layer defined twice",
       layerTable({"70", "2", "0", "LAYER", "2", "A", "62", "1", "0", "LAYER", "2", "A", "62", "2",
                   "0", "ENDTAB", "0", "ENDSEC"}),
       {{"A", 1, 0}, {"A", 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = tablesRun(c.groups);
    EXPECT_EQ(readTablesSection(run->ctx), 1);
    // Odd values are cut to fit, not refused: colour 7abc reads as 7, 99999 becomes 32767, the
    // largest int16_t, and a name of 47 characters loses its last. The literals with a zero byte
    // need the s suffix, or the string would end there before the reader saw it.
    EXPECT_EQ(layersOf(run->ctx), c.layers);
    EXPECT_EQ(run->ctx.run.errorCode, ErrorCode::None);
    GroupText next;
    EXPECT_EQ(readGroup(run->ctx, next), 0);
    EXPECT_EQ(next.view(), "AFTER");  // the section was read up to its ENDSEC
  }
}

TEST(LayerTable, FindLayerGivesTheFirstDefinition) {
  auto run = tablesRun(layerTable({"70", "2", "0", "LAYER", "2", "A", "62", "-7", "6", "DIVIDE",
                                   "0", "LAYER", "2", "A", "62", "2", "0", "ENDTAB", "0", "ENDSEC"}));
  ConversionContext& ctx = run->ctx;
  ASSERT_EQ(readTablesSection(ctx), 1);
  // Both start values differ from the expected -7 and 5, so the checks fail if findLayer leaves
  // them unwritten.
  int16_t color = 0;
  int16_t lineType = 0;
  EXPECT_EQ(findLayer(ctx, "A", color, lineType), 1);
  // Only the colour tells the two definitions apart: the second A names no line type and so
  // carries over the 5 of the first.
  EXPECT_EQ(color, -7);
  EXPECT_EQ(lineType, 5);
}

TEST(LayerTable, TwoTablesSectionsAccumulate) {
  auto run = contextOn(dxfText({"0", "TABLE", "2", "LAYER", "70", "1", "0", "LAYER", "2", "A",
                                "62", "1", "0", "ENDTAB", "0", "ENDSEC",
                                "0", "TABLE", "2", "LAYER", "70", "2", "0", "LAYER", "2", "B",
                                "62", "2", "0", "LAYER", "2", "A", "62", "3", "0", "ENDTAB",
                                "0", "ENDSEC"}));
  ConversionContext& ctx = run->ctx;
  ASSERT_EQ(readTablesSection(ctx), 1);
  // Starts at the group right after the first ENDSEC, as the text holds no section header between
  // the two.
  ASSERT_EQ(readTablesSection(ctx), 1);
  EXPECT_EQ(layersOf(ctx), (std::vector<Layer>{{"A", 1, 0}, {"B", 2, 0}, {"A", 3, 0}}));
  int16_t color = 0;
  int16_t lineType = 0;
  // The later A with colour 3 was added behind B and did not replace the first, so the search
  // still gives 1.
  EXPECT_EQ(findLayer(ctx, "A", color, lineType), 1);
  EXPECT_EQ(color, 1);
}

// All these stops return -1, but a LAYER table that fails at its count or its first entry leaves
// the error code at None and records just a cause. A caller has to test the return value, not the
// code.
TEST(LayerTable, WhereReadingStops) {
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    ErrorCode code;  // stored by the reader; None: it stops without one
    std::string cause;
    std::vector<Layer> layers;  // entered before it stopped
  };
  // In the last case the count of 1 is used up by A. The next group 0 is then taken as the end of
  // the table although it says LAYER, and the group 2 "B" turns up where a table should begin.
  const Case cases[] = {
      {"group code other than 0", {"2", "LAYER"}, ErrorCode::BadStructure,
       "the TABLES section holds a group with code 2 (\"LAYER\") where a table should begin", {}},
      {"group 0 other than TABLE", {"0", "LAYER"}, ErrorCode::BadStructure,
       "the TABLES section holds the group 0 \"LAYER\"", {}},
      {"table without name", {"0", "TABLE", "70", "1"}, ErrorCode::BadStructure,
       "a TABLE is followed by a group with code 70 instead of its name (group 2)", {}},
      {"table of another name", {"0", "TABLE", "2", "UCS", "70", "0", "0", "ENDTAB"},
       ErrorCode::BadStructure, "the table \"UCS\" is not read", {}},
      {"table name in small letters", {"0", "TABLE", "2", "layer"}, ErrorCode::BadStructure,
       "the table \"layer\" is not read", {}},
      {"no entry count", layerTable({"0", "LAYER", "2", "A"}), ErrorCode::None,
       "the LAYER table begins with a group with code 0 instead of its entry count (group 70)", {}},
      {"first entry group not 0", layerTable({"70", "1", "2", "A"}), ErrorCode::None,
       "the LAYER table's first entry begins with a group with code 2 instead of a group 0", {}},
      {"counted entry missing", layerTable({"70", "1", "0", "ENDTAB", "0", "ENDSEC"}),
       ErrorCode::None,
       "the LAYER table holds the group 0 \"ENDTAB\" where a layer entry should begin", {}},
      {"entry of another name", layerTable({"70", "2", "0", "LTYPE", "2", "A"}), ErrorCode::None,
       "the LAYER table holds the group 0 \"LTYPE\" where a layer entry should begin", {}},
      {"entry ended by another group 0",
       layerTable({"70", "2", "0", "LAYER", "2", "A", "0", "ENDSEC"}), ErrorCode::BadStructure,
       "the LAYER table holds the group 0 \"ENDSEC\"", {{"A", 0, 0}}},
      {"more entries than counted",
       layerTable({"70", "1", "0", "LAYER", "2", "A", "0", "LAYER", "2", "B", "0", "ENDTAB"}),
       ErrorCode::BadStructure,
       "the TABLES section holds a group with code 2 (\"B\") where a table should begin",
       {{"A", 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = tablesRun(c.groups);
    EXPECT_EQ(readTablesSection(run->ctx), -1);
    EXPECT_EQ(run->ctx.run.errorCode, c.code);
    EXPECT_EQ(run->ctx.run.failure.cause, c.cause);
    // Nothing is rolled back: layers entered before the stop stay in the context.
    EXPECT_EQ(layersOf(run->ctx), c.layers);
  }
}

TEST(LayerTable, StrayGroupInAnEntryIsFatal) {
  for (const char* code : {"5", "10", "999", "-1"}) {
    SCOPED_TRACE(code);
    auto run = tablesRun(layerTable({"70", "1", "0", "LAYER", "2", "A", code, "x", "0", "ENDTAB"}));
    // Here the call does not return -1; the error comes out as a fatal report. Even 999, the DXF
    // comment code, is refused inside an entry.
    const auto failure = fatalReport([&] { readTablesSection(run->ctx); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, ErrorCode::BadStructure);
    EXPECT_EQ(failure->cause, "a layer entry holds a group with code " + std::string(code) +
                                  " (only 2, 6, 62 and 70 are read)");
  }
}

}  // namespace
}  // namespace tarnovex::test
