// The readings of block entities kept and restored in later instances: the
// table of records, and conversions with the restoring on and off, which
// must write the same bytes and end the same way.

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion_context.h"
#include "app/converter.h"
#include "dxf/byte_source.h"
#include "dxf/layer_table.h"
#include "entities/entity_replay.h"
#include "orv/output_sink.h"
#include "tests/conversion_fixture.h"
#include "tests/text_context.h"

namespace tarnovex::test {
namespace {

using Lines = std::vector<std::string>;

TEST(EntityReplays, FindsWhatItKeepsAsItGrows) {
  EntityReplays replays;
  const uint32_t factor = std::bit_cast<uint32_t>(1.0f);
  const uint32_t other = std::bit_cast<uint32_t>(0.5f);
  EXPECT_EQ(replays.find(100, 3, factor), nullptr);
  // More records than the table holds: each one found is the one kept for
  // its position, at its factor only.
  constexpr int64_t kCount = 6000;
  for (int64_t i = 0; i < kCount; ++i) {
    EntityRecord* record = replays.slotFor(100 + i * 37, 3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->start, -1);
    record->groups = i;
    record->unitFactorBits = factor;
    record->type = 3;
    record->start = 100 + i * 37;
  }
  int64_t found = 0;
  for (int64_t i = 0; i < kCount; ++i) {
    const EntityRecord* record = replays.find(100 + i * 37, 3, factor);
    if (record != nullptr) {
      EXPECT_EQ(record->groups, i);
      ++found;
    }
    EXPECT_EQ(replays.find(100 + i * 37, 3, other), nullptr);
    EXPECT_EQ(replays.find(101 + i * 37, 3, factor), nullptr);
    EXPECT_EQ(replays.find(100 + i * 37, 4, factor), nullptr);
  }
  // The last ones kept are there; the table holds at least its 4,096 less
  // those pushed out.
  EXPECT_NE(replays.find(100 + (kCount - 1) * 37, 3, factor), nullptr);
  EXPECT_GT(found, 2000);
  EXPECT_LE(found, 4096);
  // A record filled again for its own position takes its own slot.
  EntityRecord* again = replays.slotFor(100 + (kCount - 1) * 37, 3);
  EXPECT_EQ(again->start, -1);
  EXPECT_EQ(replays.find(100 + (kCount - 1) * 37, 3, factor), nullptr);
  // Another kind read at the same position keeps a record beside it.
  EntityReplays kinds;
  for (const uint8_t kind : {uint8_t{1}, uint8_t{2}}) {
    EntityRecord* record = kinds.slotFor(64, kind);
    record->type = kind;
    record->unitFactorBits = factor;
    record->groups = kind;
    record->start = 64;
  }
  for (const uint8_t kind : {uint8_t{1}, uint8_t{2}}) {
    const EntityRecord* record = kinds.find(64, kind, factor);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->groups, kind);
  }
}

Lines joined(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A block definition as current CAD programs write one: handles, subclass
// markers, the base point.
Lines block(const std::string& name, const Lines& entities,
            const Lines& base = {"10", "1", "20", "2"}) {
  Lines out = {"0",   "BLOCK",          "5", "1F", "100", "AcDbEntity", "8", "0",
               "100", "AcDbBlockBegin", "2", name, "70",  "0"};
  out.insert(out.end(), base.begin(), base.end());
  out.insert(out.end(), entities.begin(), entities.end());
  out.insert(out.end(), {"0", "ENDBLK", "5", "20", "100", "AcDbEntity", "8", "0"});
  return out;
}

Lines entity(const std::string& type, const std::string& layer, const Lines& groups) {
  Lines out = {"0", type, "5", "2A", "330", "1F", "100", "AcDbEntity", "8", layer};
  out.insert(out.end(), groups.begin(), groups.end());
  return out;
}

Lines insert(const std::string& name, const std::string& layer, const Lines& groups) {
  return entity("INSERT", layer, joined({{"100", "AcDbBlockReference", "2", name}, groups}));
}

// Entities of every plain kind, on layer "0", on a layer of the table and
// BYBLOCK, some leaving values to the next.
const Lines kMixed = joined({
    entity("LINE", "0", {"100", "AcDbLine", "10", "1.5", "20", "2.25", "11", "40", "21", "-3"}),
    entity("LINE", "WALLS",
           {"62", "0", "6", "BYBLOCK", "10", "40", "20", "-3", "11", "7", "21", "9"}),
    entity("LINE", "0", {"6", "DASHED", "11", "70", "21", "19", "39", "2.5"}),
    entity("CIRCLE", "0", {"62", "0", "10", "20", "20", "30", "40", "7.5"}),
    entity("ARC", "DOORS", {"10", "5", "20", "5", "40", "3", "50", "10", "51", "200", "38", "1"}),
    entity("ARC", "0", {"6", "BYBLOCK", "40", "4", "50", "300", "51", "20"}),
    entity(
        "SOLID", "0",
        {"10", "0", "20", "0", "11", "4", "21", "0", "12", "0", "22", "4", "13", "4", "23", "4"}),
    entity("TRACE", "WALLS",
           {"62", "5", "10", "8", "20", "8", "11", "9", "21", "8", "12", "8", "22", "9", "13", "9",
            "23", "9"}),
    entity("POINT", "0", {"10", "3", "20", "4", "39", "1"}),
    entity("TEXT", "0", {"10", "3", "20", "4", "40", "2.5", "1", "a text", "50", "45"}),
    entity("ATTDEF", "0", {"2", "TAG", "70", "1", "1", "value"}),
    entity("POLYLINE", "0", {"66", "1", "70", "1", "40", "0.5", "41", "1"}),
    entity("VERTEX", "0", {"10", "0", "20", "0", "42", "0.4"}),
    entity("VERTEX", "0", {"10", "10", "20", "0", "40", "1", "41", "2"}),
    entity("VERTEX", "WALLS", {"10", "10", "20", "10", "42", "-1"}),
    entity("SEQEND", "0", {}),
    entity("POLYLINE", "0", {"66", "1", "70", "0"}),
    entity("VERTEX", "0", {"62", "0", "10", "1", "20", "1"}),
    entity("VERTEX", "0", {"10", "5", "20", "1"}),
    entity("SEQEND", "0", {}),
});

const Lines kTables = layerTable(
    {{"0", 7}, {"WALLS", 2, "DASHED"}, {"DOORS", 3, "HIDDEN"}, {"GLASS", 4, "CONTINUOUS", 1}});

std::string drawing(const Lines& blocks, const Lines& entities, double extent = 2500.0) {
  return dxfText(drawingLines(entities, kTables, blocks, extent));
}

void expectSameWithAndWithout(const std::string& dxf, const std::string& what,
                              RunSetup on = unitScale()) {
  RunSetup off = on;
  on.replayEntities = true;
  off.replayEntities = false;
  const ConvertedText a = convertText(dxf, on);
  const ConvertedText b = convertText(dxf, off);
  EXPECT_EQ(a.orv, b.orv) << what;
  EXPECT_EQ(a.console, b.console) << what;
  EXPECT_EQ(a.errorCode, b.errorCode) << what;
  EXPECT_EQ(a.outcome.completed, b.outcome.completed) << what;
  EXPECT_EQ(a.outcome.failure.cause, b.outcome.failure.cause) << what;
  EXPECT_EQ(a.outcome.failureLine, b.outcome.failureLine) << what;
}

struct Case {
  const char* what;
  Lines blocks;
  Lines entities;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"instances on layers and colours of their own", block("MIXED", kMixed),
       joined({insert("MIXED", "0", {"10", "100", "20", "100"}),
               insert("MIXED", "WALLS", {"10", "200", "20", "100", "62", "3"}),
               insert("MIXED", "DOORS", {"10", "300", "20", "100", "6", "DOT"}),
               insert("MIXED", "0", {"10", "400", "20", "100", "62", "0", "6", "BYBLOCK"}),
               insert("MIXED", "GLASS", {"10", "500", "20", "100"}),
               entity("LINE", "0", {"10", "0", "20", "0", "11", "5", "21", "5"})})},
      {"an array, rotated, mirrored and scaled", block("MIXED", kMixed),
       joined({insert("MIXED", "WALLS",
                      {"10", "100", "20", "100", "70", "4", "71", "3", "44", "90", "45", "80"}),
               insert("MIXED", "0", {"10", "900", "20", "900", "41", "-1", "42", "2", "50", "30"}),
               insert("MIXED", "DOORS",
                      {"10",   "900", "20", "300", "41", "0.5", "42", "-0.5", "43",  "3",  "50",
                       "-120", "70",  "2",  "71",  "2",  "44",  "50", "45",   "-60", "62", "1"})})},
      {"nested instances",
       joined(
           {block("INNER", kMixed),
            block("OUTER",
                  joined({insert("INNER", "0", {"10", "5", "20", "5"}),
                          insert("INNER", "WALLS", {"10", "90", "20", "5", "62", "0", "50", "90"}),
                          entity("LINE", "0",
                                 {"62", "0", "10", "0", "20", "0", "11", "9", "21", "9"})})),
            block("TOP", insert("OUTER", "0",
                                {"70", "2", "71", "2", "44", "200", "45", "200", "41", "0.75"}))}),
       joined({insert("TOP", "DOORS", {"10", "100", "20", "100", "62", "6"}),
               insert("OUTER", "0", {"10", "1000", "20", "100", "50", "45", "42", "-1"}),
               insert("TOP", "WALLS", {"10", "100", "20", "1200"})})},
      {"entities on unknown layers and values that read as nothing",
       block("ODD",
             joined({entity("LINE", "NOWHERE", {"10", "1", "20", "1", "11", "2", "21", "2"}),
                     entity("LINE", "0",
                            {"10", "x1", "20", "", "11", "1e999", "21", "-0", "62", "zz", "6",
                             "NOTATYPE"}),
                     entity("CIRCLE", "0", {"8", "NOWHERE", "10", "3", "20", "3", "40", "1"}),
                     entity("CIRCLE", "NOWHERE", {"8", "0", "10", "3", "20", "3", "40", "nan"}),
                     entity("ARC", "0", {"40", "1e-40", "50", "inf", "51", "-1e300"}),
                     entity("POINT", "0", {"10", "1e30", "20", "-1e-320"})})),
       joined({insert("ODD", "0", {"10", "10", "20", "10", "70", "3", "71", "2", "44", "5"}),
               insert("ODD", "WALLS", {"10", "50", "20", "10", "62", "0"})})},
      {"an entity followed by stray groups",
       block("STRAY",
             joined({entity("LINE", "0",
                            {"10", "1", "20", "1", "11", "2", "21", "2", "999", "a comment", "1001",
                             "APP", "1000", "data", "-3", "x", "102", "{ACAD"}),
                     entity("POINT", "0",
                            {"10", "1", "20", "1", "7", "style", "11", "4", "21", "5"})})),
       joined({insert("STRAY", "0",
                      {"10", "10", "20", "10", "70", "3", "71", "3", "44", "8", "45", "8"})})},
      {"blocks that end without ENDBLK or hold nothing",
       joined(
           {{"0", "BLOCK", "8", "0", "2", "EMPTY", "70", "0", "10", "0", "20", "0", "0", "ENDBLK"},
            {"0", "BLOCK", "8", "0", "2", "ENDLESS", "70", "0", "10", "0", "20", "0"},
            entity("LINE", "0", {"10", "1", "20", "1", "11", "2", "21", "2"}),
            entity("CIRCLE", "0", {"10", "1", "20", "1", "40", "2"})}),
       joined({insert("EMPTY", "0", {"10", "1", "20", "1", "70", "3", "71", "3"}),
               insert("ENDLESS", "0", {"10", "10", "20", "10", "70", "3", "71", "2", "44", "9"}),
               entity("LINE", "0", {"10", "0", "20", "0", "11", "1", "21", "1"})})},
      {"a block header on an unknown layer",
       joined({{"0", "BLOCK", "8", "NOWHERE", "2", "GHOST", "70", "0", "10", "0", "20", "0"},
               entity("LINE", "0", {"10", "1", "20", "1", "11", "2", "21", "2"}),
               {"0", "ENDBLK"}}),
       joined({insert("GHOST", "0", {"10", "1", "20", "1", "70", "3", "71", "3"}),
               entity("LINE", "0", {"10", "0", "20", "0", "11", "1", "21", "1"})})},
  };
  return table;
}

// Entities that -M reads in values of their own: heights, planes seen from
// below and tilted ones, paper space, comments, ellipses, faces, polylines
// light and mirrored.
const Lines kModern = joined({
    entity("LINE", "0", {"10", "1", "20", "1", "30", "2", "11", "5", "21", "5", "31", "7"}),
    entity("LINE", "WALLS",
           {"999", "a comment", "10", "1", "20", "1", "11", "5", "21", "6", "39", "2", "210", "0",
            "220", "0", "230", "-1"}),
    entity("CIRCLE", "0",
           {"10", "3", "20", "4", "30", "1", "40", "2", "210", "0", "220", "0", "230", "-1"}),
    entity("ARC", "0",
           {"62", "0", "10", "3", "20", "4", "40", "2", "50", "10", "51", "80", "210", "0", "220",
            "0", "230", "-1"}),
    entity("ARC", "0",
           {"10", "3", "20", "4", "38", "5", "40", "2", "50", "10", "51", "80", "210", "0.6", "220",
            "0", "230", "0.8"}),
    entity("SOLID", "0", {"10", "0",  "20", "0",  "11", "4",   "21", "0",   "12", "0",   "22",
                          "4",  "13", "4",  "23", "4",  "210", "-0", "220", "0",  "230", "-1"}),
    entity("ELLIPSE", "0",
           {"10", "5", "20", "5", "30", "1", "11", "3", "21", "1", "31", "0", "40", "0.5", "41",
            "0.2", "42", "5"}),
    entity("3DFACE", "0",
           {"10", "0",  "20", "0",  "30", "0",  "11", "1",  "21", "0",  "31", "1",  "12",
            "1",  "22", "1",  "32", "2",  "13", "0",  "23", "1",  "33", "1",  "70", "5"}),
    entity("POINT", "0", {"67", "1", "10", "3", "20", "3"}),
    entity("LWPOLYLINE", "0", {"90", "3", "70", "1", "43", "0.5", "10", "0", "20", "0",
                               "10", "4", "20", "0", "42", "0.5", "10", "4", "20", "4"}),
    entity("POLYLINE", "0", {"66", "1", "70", "1", "210", "0", "220", "0", "230", "-1"}),
    entity("VERTEX", "0", {"10", "0", "20", "0", "42", "0.4"}),
    entity("VERTEX", "0", {"10", "10", "20", "0", "40", "1", "41", "2"}),
    entity("SEQEND", "0", {}),
    entity("POLYLINE", "0", {"66", "1", "70", "8"}),
    entity("VERTEX", "0", {"10", "1", "20", "1", "30", "3", "70", "32"}),
    entity("VERTEX", "0", {"10", "5", "20", "1", "30", "4", "70", "32"}),
    entity("SEQEND", "0", {}),
    entity("INSERT", "0",
           {"2", "SMALL", "10", "1", "20", "1", "30", "2", "210", "0", "220", "0", "230", "-1"}),
    entity(
        "INSERT", "0",
        {"2", "SMALL", "10", "1", "20", "1", "50", "30", "210", "0", "220", "0.6", "230", "0.8"}),
});

// The cases as -M reads them: with the entities only -M reads, and each
// drawing once more without extents, so that it is measured first.
TEST(ReplayedEntities, ConvertAsReadWithAndWithoutTheSwitchWithM) {
  RunSetup modern = unitScale();
  modern.modern = true;
  RunSetup automatic;
  automatic.modern = true;
  std::vector<Case> all = cases();
  all.push_back({"entities of the current dialect",
                 joined({block("SMALL", kMixed), block("MODERN", kModern)}),
                 joined({insert("MODERN", "WALLS",
                                {"10", "100", "20", "100", "30", "5", "70", "3", "71", "2", "44",
                                 "90", "45", "80"}),
                         insert("MODERN", "0",
                                {"10", "900", "20", "900", "41", "-1", "50", "30", "62", "0", "6",
                                 "BYBLOCK"}),
                         insert("MODERN", "DOORS",
                                {"10", "500", "20", "300", "210", "0", "220", "0", "230", "-1",
                                 "70", "2", "71", "2"}),
                         insert("MODERN", "0",
                                {"10", "500", "20", "300", "210", "0", "220", "0.6", "230", "0.8",
                                 "44", "9", "70", "2"})})});
  for (const Case& c : all) {
    expectSameWithAndWithout(drawing(c.blocks, c.entities), c.what, modern);
    Lines unmeasured = drawingLines(c.entities, kTables, c.blocks);
    unmeasured.erase(unmeasured.begin(), unmeasured.begin() + 18);  // the HEADER section
    expectSameWithAndWithout(dxfText(unmeasured), std::string(c.what) + ", measured", automatic);
  }
}

TEST(ReplayedEntities, ConvertAsReadWithAndWithoutTheSwitch) {
  for (const Case& c : cases()) {
    expectSameWithAndWithout(drawing(c.blocks, c.entities), c.what);
    // Another unit factor (the scale chosen from larger extents) reads the
    // same groups into other values.
    expectSameWithAndWithout(drawing(c.blocks, c.entities, 60000.0),
                             std::string(c.what) + ", 1:200", RunSetup{});
  }
}

// A large array: the groups of its instances pass the groups at which the
// reader looks for Ctrl-C many times, and many instances are converted in
// parts on threads.
std::string largeArray() {
  return drawing(
      block("MIXED", kMixed),
      joined({insert("MIXED", "WALLS",
                     {"10", "10", "20", "10", "70", "30", "71", "20", "44", "40", "45", "40"}),
              insert("MIXED", "0",
                     {"10", "10", "20", "10", "70", "20", "71", "10", "44", "50", "45", "50", "62",
                      "4", "50", "15"})}));
}

TEST(ReplayedEntities, LargeArraysOnThreadsAndStopped) {
  const std::string dxf = largeArray();
  for (bool modern : {false, true}) {
    RunSetup plain = unitScale();
    plain.modern = modern;
    const std::string how = modern ? ", -M" : "";
    expectSameWithAndWithout(dxf, "one thread" + how, plain);
    RunSetup setup = plain;
    setup.threads = 3;
    setup.chunkBytes = 4096;
    expectSameWithAndWithout(dxf, "three threads" + how, setup);
    setup = plain;
    // Ctrl-C is noticed at the 4,096th group read.
    setup.stopRequested = true;
    expectSameWithAndWithout(dxf, "interrupted" + how, setup);
    setup = plain;
    setup.keys = {27};
    expectSameWithAndWithout(dxf, "ESC" + how, setup);
    setup = plain;
    setup.groupBudget = 30000;
    expectSameWithAndWithout(dxf, "a work budget" + how, setup);
    setup = plain;
    setup.traceFlag = true;
    expectSameWithAndWithout(dxf, "-T" + how, setup);
  }
}

// Many INSERTs, one after another, on layers and colours of their own and
// with the block's layer-0 and BYBLOCK entities among them: cut into small
// parts on threads, each thread keeps the readings for the parts it converts
// after it (on two threads the writing thread converts parts ahead of its
// own too, with the table it converts the part being written with).
TEST(ReplayedEntities, ManyInstancesInPartsOnThreads) {
  Lines entities;
  const char* layers[] = {"0", "WALLS", "DOORS"};
  for (int i = 0; i < 240; ++i) {
    Lines groups = {"10", std::to_string(20 * (i % 16)), "20", std::to_string(20 * (i / 16))};
    if (i % 3 == 1) groups.insert(groups.end(), {"62", std::to_string(1 + i % 7)});
    if (i % 5 == 2) groups.insert(groups.end(), {"50", "30"});
    entities = joined({entities, insert(i % 4 == 3 ? "OTHER" : "MIXED", layers[i % 3], groups)});
  }
  const std::string dxf = drawing(joined({block("MIXED", kMixed), block("OTHER", kMixed)}), entities);
  for (bool modern : {false, true}) {
    for (int threads : {2, 3, 14}) {
      RunSetup setup = unitScale();
      setup.modern = modern;
      setup.threads = static_cast<int16_t>(threads);
      setup.chunkBytes = 2048;
      expectSameWithAndWithout(dxf, std::to_string(threads) + " threads" + (modern ? ", -M" : ""),
                               setup);
    }
  }
}

// A console on which Ctrl-C arrives at the `stopAt`th look for it and ESC is
// waiting at the `escapeAt`th look at the keyboard: where the conversion
// stops tells how many groups it counted and where it looked.
class CountingConsole final : public Console {
 public:
  CountingConsole(int stopAt, int escapeAt) : stopAt_(stopAt), escapeAt_(escapeAt) {}
  void print(std::string_view) override {}
  int pollKey() override { return ++polls_ == escapeAt_ ? 27 : -1; }
  bool interrupted() override { return ++looks_ >= stopAt_; }

 private:
  int stopAt_;
  int escapeAt_;
  int polls_ = 0;
  int looks_ = 0;
};

std::string stoppedConversion(const std::string& dxf, bool replay, int stopAt, int escapeAt,
                              bool modern) {
  MemorySource source(dxf);
  MemorySink sink;
  CountingConsole console(stopAt, escapeAt);
  auto ctx = std::make_unique<ConversionContext>(source, sink, console);
  ctx->run.replayEntities = replay;
  ctx->run.modern = modern;
  const ConversionOutcome outcome = convert(*ctx, unitScale().settings);
  return sink.bytes() + "|" + outcome.failure.cause + "|" + std::to_string(outcome.failureLine);
}

TEST(ReplayedEntities, StopWhereReadingStops) {
  const std::string dxf = largeArray();
  for (const auto& [stopAt, escapeAt] :
       {std::pair{1000000, 3}, {1000000, 7}, {40, 1000000}, {700, 1000000}, {1500, 1000000}}) {
    SCOPED_TRACE(testing::Message() << "Ctrl-C at look " << stopAt << ", ESC at poll " << escapeAt);
    for (bool modern : {false, true}) {
      const std::string on = stoppedConversion(dxf, true, stopAt, escapeAt, modern);
      EXPECT_EQ(on, stoppedConversion(dxf, false, stopAt, escapeAt, modern)) << modern;
      EXPECT_NE(on.find("|the conversion was"), std::string::npos) << modern;
    }
  }
}

// The carried state after each entity of a block read in one instance after
// another, each instance with other layer and BYBLOCK values, the first
// entity left values of an entity before it.
std::vector<std::string> statesOfInstances(bool replay, bool modern) {
  LinesContext text(joined({modern ? kModern : kMixed, {"0", "ENDBLK"}}));
  ConversionContext& ctx = *text.ctx;
  ctx.run.replayEntities = replay;
  ctx.run.modern = modern;
  addLayer(ctx, "WALLS", 2, 3);
  addLayer(ctx, "DOORS", 3, 2);
  ctx.nesting.depth = 1;
  ctx.transform.insideBlock = 1;
  std::vector<std::string> states;
  for (int16_t instance = 0; instance < 4; ++instance) {
    ctx.input.seek(0);
    ctx.transform.insertLayerColor = static_cast<int16_t>(instance + 1);
    ctx.transform.insertLayerLineType = static_cast<int16_t>(instance);
    ctx.transform.blockColor = static_cast<int16_t>(10 + instance);
    ctx.transform.blockLineType = static_cast<int16_t>(3 - instance);
    ctx.entity.groupCode = readGroup(ctx, ctx.entity.groupValue);
    while (ctx.entity.groupValue != "ENDBLK") {
      readEntityGroups(ctx);
      // The switch itself is the one difference allowed.
      ctx.run.replayEntities = true;
      states.push_back(encodeCarriedState(ctx));
      ctx.run.replayEntities = replay;
    }
  }
  return states;
}

TEST(ReplayedEntities, LeaveTheStateReadingLeaves) {
  EXPECT_EQ(statesOfInstances(true, false), statesOfInstances(false, false));
  EXPECT_EQ(statesOfInstances(true, true), statesOfInstances(false, true));
}

TEST(ReplayedEntities, DrawingsCutShortInsideTheirBlocks) {
  // Cut after each line of a block's last entities: the instances before the
  // cut fail where reading fails.
  const Lines whole =
      drawingLines(insert("MIXED", "0", {"10", "1", "20", "1", "70", "3", "71", "2", "44", "30"}),
                   kTables, block("MIXED", kMixed));
  size_t endblk = 0;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (whole[i] == "ENDBLK") endblk = i;
  }
  for (size_t cut = endblk - 12; cut <= endblk + 1; ++cut) {
    Lines lines(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    RunSetup modern = unitScale();
    modern.modern = true;
    expectSameWithAndWithout(dxfText(lines), "cut at line " + std::to_string(cut));
    expectSameWithAndWithout(dxfText(lines), "cut at line " + std::to_string(cut) + ", -M", modern);
    // The rest of the drawing after the cut, as if the block ran on.
    lines.insert(lines.end(), whole.begin() + static_cast<std::ptrdiff_t>(endblk) + 7, whole.end());
    expectSameWithAndWithout(dxfText(lines), "joined at line " + std::to_string(cut));
  }
}

}  // namespace
}  // namespace tarnovex::test
