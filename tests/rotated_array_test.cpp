// -M: the column and row steps of an INSERT array turn with the INSERT's
// rotation and with the rotation of the instance it lies in, as CAD programs
// lay a rotated array out; mirroring and the enclosing scales act on them as
// on the block's points. Without -M (and with -M for an array nothing turns)
// the steps stay along the drawing's axes.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "entities/block_transform.h"
#include "entities/insert_converter.h"
#include "tests/modern_fixture.h"
#include "tests/text_context.h"

namespace tarnovex::test {
namespace {

// MARK: a line 5 long along the block's x axis; LONG: 50 long; INNER: 10
// long; OUTER: an array of two INNER 10 apart; TURNED: OUTER's array, itself
// rotated by 90 degrees inside the block.
Groups blocks() {
  return joined({
      modernBlock("MARK", modernLineTo("5.0")),
      modernBlock("LONG", modernLineTo("50.0")),
      modernBlock("INNER", modernLineTo("10.0")),
      modernBlock("OUTER", modernInsert("INNER", "0.0", "0.0", {"70", "2", "44", "10.0"})),
      modernBlock("TURNED",
                  modernInsert("INNER", "0.0", "0.0", {"50", "90.0", "70", "2", "44", "10.0"})),
  });
}

std::vector<Record> thin(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  return {rec(x0, 0, y0, 2, 0, 13), rec(x1, 0, y1, 6, 0, 13)};
}

std::vector<Record> concat(std::initializer_list<std::vector<Record>> parts) {
  std::vector<Record> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Groups kArray = {"70", "3", "71", "2", "44", "10.0", "45", "20.0"};

Groups with(Groups g, const Groups& more) {
  g.insert(g.end(), more.begin(), more.end());
  return g;
}

TEST(RotatedArray, StepsTurnWithTheRotations) {
  const struct {
    const char* what;
    Groups entities;
    std::vector<Record> expected;  // the instances column by column, the rows of each first
  } cases[] = {
      {"unrotated: along the axes", modernInsert("MARK", "100.0", "100.0", kArray),
       concat({thin(100, 100, 105, 100), thin(100, 120, 105, 120), thin(110, 100, 115, 100),
               thin(110, 120, 115, 120), thin(120, 100, 125, 100), thin(120, 120, 125, 120)})},
      {"rotated by 90 degrees: columns up, rows to the left",
       modernInsert("MARK", "100.0", "100.0", with(kArray, {"50", "90.0"})),
       concat({thin(100, 100, 100, 105), thin(80, 100, 80, 105), thin(100, 110, 100, 115),
               thin(80, 110, 80, 115), thin(100, 120, 100, 125), thin(80, 120, 80, 125)})},
      {"rotated by 30 degrees",
       modernInsert("LONG", "1000.0", "1000.0",
                    {"50", "30.0", "70", "2", "71", "2", "44", "100.0", "45", "200.0"}),
       concat({thin(1000, 1000, 1043, 1025), thin(900, 1173, 943, 1198),
               thin(1087, 1050, 1130, 1075), thin(987, 1223, 1030, 1248)})},
      {"inside an instance rotated by 90 degrees and scaled by 2",
       modernInsert("OUTER", "1000.0", "1000.0", {"41", "2.0", "42", "2.0", "50", "90.0"}),
       concat({thin(1000, 1000, 1000, 1020), thin(1000, 1020, 1000, 1040)})},
      {"rotated by 90 degrees inside an instance rotated by 90 degrees",
       modernInsert("TURNED", "1000.0", "1000.0", {"50", "90.0"}),
       concat({thin(1000, 1000, 990, 1000), thin(990, 1000, 980, 1000)})},
      // The step, turned in the block, then scaled along the block's axes,
      // is 10 long; the instances' own lines scale before they turn.
      {"rotated inside an instance scaled by 2 along x only",
       modernInsert("TURNED", "1000.0", "1000.0", {"41", "2.0"}),
       concat({thin(1000, 1000, 1000, 1020), thin(1000, 1010, 1000, 1030)})},
      {"mirrored (extrusion downwards) and rotated by 90 degrees",
       modernInsert(
           "MARK", "-100.0", "100.0",
           {"50", "90.0", "70", "2", "44", "10.0", "210", "0.0", "220", "0.0", "230", "-1.0"}),
       concat({thin(100, 100, 100, 105), thin(100, 110, 100, 115)})},
      {"mirrored by a negative x scale and rotated by 90 degrees",
       modernInsert("MARK", "100.0", "100.0",
                    {"41", "-1.0", "50", "90.0", "70", "2", "44", "10.0"}),
       concat({thin(100, 100, 100, 95), thin(100, 110, 100, 105)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entities, {{"0", 7}}, blocks()), c.expected);
  }
}

TEST(RotatedArray, ConvertedInPartsAlike) {
  // A top-level array large enough to go in parts (cut inside columns), its
  // instances holding turned arrays themselves.
  const Groups entities = joined({
      modernInsert("MARK", "500.0", "500.0",
                   {"50", "30.0", "70", "40", "71", "30", "44", "20.0", "45", "15.0"}),
      modernInsert("TURNED", "1500.0", "300.0",
                   {"50", "-20.0", "70", "25", "71", "30", "44", "22.0", "45", "12.0"}),
  });
  const std::vector<Record> one = modernRecords(entities, {{"0", 7}}, blocks());
  ASSERT_GT(one.size(), 4000u);
  for (const int16_t threads : {int16_t{2}, int16_t{4}}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    RunSetup parts = modernScale();
    parts.threads = threads;
    parts.chunkBytes = 4000;
    EXPECT_TRUE(modernRecords(entities, {{"0", 7}}, blocks(), parts) == one);
  }
}

// Where the instances of an array start, by their offsets and the start of
// their column, bit for bit.
std::vector<uint32_t> placeBits(const InsertTransform& t) {
  return {std::bit_cast<uint32_t>(t.offsetX), std::bit_cast<uint32_t>(t.offsetY),
          std::bit_cast<uint32_t>(t.columnStartX), std::bit_cast<uint32_t>(t.columnStartY)};
}

TEST(RotatedArray, PlacingAtAnInstanceSumsAsTheInstancesBetween) {
  // A part ahead starts at an instance: moved there, the transform must be
  // the one the instances before it leave (else every part is converted
  // again by the part before it).
  const std::vector<std::string> block = {"8",  "0", "2",  "B", "70", "0",
                                          "10", "0", "20", "0", "0",  "ENDBLK"};
  InsertTransform enclosing;
  enclosing.rotation = 0.3f;
  enclosing.scaleX = 1.5f;
  InstanceArray axes{0, 5, 7, 20.5f, 15.25f};
  InstanceArray turned = axes;
  const TurnedSteps steps = turnedArraySteps(enclosing, 20.5f, 15.25f, 30.0f);
  turned.turned = true;
  turned.columnStep = steps.columnX;
  turned.columnStepY = steps.columnY;
  turned.rowStepX = steps.rowX;
  turned.rowStep = steps.rowY;
  for (const InstanceArray& array : {axes, turned}) {
    for (const auto& [from, to] :
         {std::pair{1, 3}, {1, 7}, {1, 16}, {3, 5}, {3, 9}, {6, 34}, {9, 10}}) {
      SCOPED_TRACE(std::string(array.turned ? "turned" : "along the axes") + ", from " +
                   std::to_string(from) + " to " + std::to_string(to));
      LinesContext expanded(block);
      LinesContext placed(block);
      for (LinesContext* c : {&expanded, &placed}) {
        c->ctx->transform.insideBlock = 1;
        c->ctx->transform.offsetX = 100.25f;
        c->ctx->transform.offsetY = -70.5f;
        c->ctx->nesting.depth = 1;
      }
      // As a stretch in parts begins: after the first instance, which notes
      // where its column starts.
      for (LinesContext* c : {&expanded, &placed}) expandInstancesFrom(*c->ctx, array, 0, 1);
      expandInstancesFrom(*expanded.ctx, array, 1, from);
      expandInstancesFrom(*expanded.ctx, array, from, to);
      placeAtInstance(*placed.ctx, array, 1, from);
      placeAtInstance(*placed.ctx, array, from, to);
      EXPECT_EQ(placeBits(placed.ctx->transform), placeBits(expanded.ctx->transform));
    }
  }
}

}  // namespace
}  // namespace tarnovex::test
