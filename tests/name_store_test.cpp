// The name store: layers and blocks kept whole, found by their first record.

#include <gtest/gtest.h>

#include <string>

#include "app/conversion_context.h"
#include "dxf/block_index.h"
#include "dxf/layer_table.h"
#include "dxf/name_store.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// What one findLayer call gave back: its return value, which these tests expect to be 1 for a name
// found and -1 otherwise, and the two values it writes through its reference arguments.
struct Layer {
  int16_t result;
  int16_t color;
  int16_t lineType;
};

Layer lookUp(ConversionContext& ctx, const std::string& name) {
  // No record in these tests has a colour or line type of -99, so a field still at -99 shows that
  // the look-up wrote nothing to it.
  Layer layer{0, -99, -99};
  layer.result = findLayer(ctx, name, layer.color, layer.lineType);
  return layer;
}

// Folds the return value and the position into one number: anything but a return of 1 becomes -1.
// A result of -99 would mean that findBlock reported success without setting the position.
int32_t blockAt(ConversionContext& ctx, const std::string& name) {
  int32_t position = -99;
  return findBlock(ctx, name, position) == 1 ? position : -1;
}

TEST(NameStore, EmptyAfterSetUp) {
  auto run = contextOn("");
  ConversionContext& ctx = run->ctx;
  // These two records go in first so that initNameStore has something to empty.
  addLayer(ctx, "A", 1, 0);
  addBlock(ctx, "B", 7);
  EXPECT_EQ(initNameStore(ctx), 1);
  const Layer layer = lookUp(ctx, "A");
  EXPECT_EQ(layer.result, -1);
  EXPECT_EQ(layer.color, -99);  // the results are left as they were
  EXPECT_EQ(blockAt(ctx, "B"), -1);
  // The empty name is looked up like any other and is absent here; the next test adds a layer with
  // that name and finds it.
  EXPECT_EQ(lookUp(ctx, "").result, -1);
  EXPECT_EQ(ctx.run.errorCode, ErrorCode::None);
}

TEST(NameStore, FirstRecordOfANameIsFound) {
  auto run = contextOn("");
  ConversionContext& ctx = run->ctx;
  EXPECT_EQ(addLayer(ctx, "WALLS", 1, 3), 1);
  EXPECT_EQ(addLayer(ctx, "WALLS", 2, 4), 1);
  EXPECT_EQ(addLayer(ctx, "walls", -7, 8), 1);
  EXPECT_EQ(addLayer(ctx, "", 5, 1), 1);
  EXPECT_EQ(addBlock(ctx, "WINDOW", 100), 1);
  EXPECT_EQ(addBlock(ctx, "WINDOW", 200), 1);
  struct Case {
    std::string name;
    int16_t result, color, lineType;
  };
  const Case layers[] = {
      {"WALLS", 1, 1, 3}, {"walls", 1, -7, 8}, {"Walls", -1, -99, -99}, {"", 1, 5, 1},
      {"WALL", -1, -99, -99}, {"WINDOW", -1, -99, -99},  // blocks are a list of their own
  };
  for (const Case& c : layers) {
    SCOPED_TRACE(c.name);
    const Layer layer = lookUp(ctx, c.name);
    EXPECT_EQ(layer.result, c.result);
    EXPECT_EQ(layer.color, c.color);
    EXPECT_EQ(layer.lineType, c.lineType);
  }
  EXPECT_EQ(blockAt(ctx, "WINDOW"), 100);
  EXPECT_EQ(blockAt(ctx, "window"), -1);
  EXPECT_EQ(blockAt(ctx, "WALLS"), -1);
  // The sizes count records, not distinct names: the second WALLS and the second WINDOW are stored
  // although no look-up by name returns them.
  EXPECT_EQ(ctx.names.layers.size(), 4u);
  EXPECT_EQ(ctx.names.blocks.size(), 2u);
}

TEST(NameStore, LongNamesAreKeptWhole) {
  auto run = contextOn("");
  ConversionContext& ctx = run->ctx;
  const std::string name31(31, 'N');
  // Both 46-character names share their first 41 characters, the forty L and the underscore, so a
  // store that cut names at 41 or fewer would give the first one's colour and position for both.
  const std::string name46 = std::string(40, 'L') + "_ONE_1";
  const std::string other46 = std::string(40, 'L') + "_TWO_2";
  addLayer(ctx, name31, 1, 0);
  addLayer(ctx, name46, 2, 0);
  addLayer(ctx, other46, 3, 0);
  addBlock(ctx, name46, 10);
  addBlock(ctx, other46, 20);
  EXPECT_EQ(lookUp(ctx, name31).color, 1);
  EXPECT_EQ(lookUp(ctx, name46).color, 2);
  EXPECT_EQ(lookUp(ctx, other46).color, 3);
  EXPECT_EQ(lookUp(ctx, name46.substr(0, 31)).result, -1);  // no cut to 31 characters
  EXPECT_EQ(lookUp(ctx, name46.substr(0, 30)).result, -1);
  EXPECT_EQ(blockAt(ctx, name46), 10);
  EXPECT_EQ(blockAt(ctx, other46), 20);
  EXPECT_EQ(blockAt(ctx, name46.substr(0, 31)), -1);
}

TEST(NameStore, NoRecordLimit) {
  auto run = contextOn("");
  ConversionContext& ctx = run->ctx;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(addLayer(ctx, "L" + std::to_string(i), static_cast<int16_t>(i), 0), 1);
    ASSERT_EQ(addBlock(ctx, "B" + std::to_string(i), i * 10), 1);
  }
  EXPECT_EQ(ctx.run.errorCode, ErrorCode::None);
  for (int i : {0, 962, 963, 964, 934, 935, 936, 2999}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lookUp(ctx, "L" + std::to_string(i)).color, i);
    EXPECT_EQ(blockAt(ctx, "B" + std::to_string(i)), i * 10);
  }
  // Look-ups must still work after the release and report the names as absent.
  EXPECT_EQ(releaseNameStore(ctx), 1);
  EXPECT_EQ(lookUp(ctx, "L0").result, -1);
  EXPECT_EQ(blockAt(ctx, "B0"), -1);
}

TEST(NameStore, LayersLookedUpAgainAndAgain) {
  // More names than the cache of the names looked up last keeps, in an
  // order that makes them take each other's places, and names added after a
  // look-up found none.
  auto run = contextOn("");
  ConversionContext& ctx = run->ctx;
  for (int i = 0; i < 40; ++i) addLayer(ctx, "L" + std::to_string(i), static_cast<int16_t>(i), 0);
  const std::string longName(47, 'X');
  addLayer(ctx, longName, 47, 0);
  for (int round = 0; round < 3; ++round) {
    // The step grows from 1 to 3 with the rounds, and each pass also asks for the mirrored name,
    // so round 0 goes L0, L39, L1, L38 and later rounds repeat the names in another order.
    for (int i = 0; i < 40; i += 1 + round) {
      SCOPED_TRACE(i);
      EXPECT_EQ(lookUp(ctx, "L" + std::to_string(i)).color, i);
      EXPECT_EQ(lookUp(ctx, "L" + std::to_string(39 - i)).color, 39 - i);
    }
    EXPECT_EQ(lookUp(ctx, longName).color, 47);
    // One character more than the stored name, so a comparison that stopped at the stored length
    // would wrongly match.
    EXPECT_EQ(lookUp(ctx, longName + "X").result, -1);
    EXPECT_EQ(lookUp(ctx, "L4").color, 4);
    // L4 was looked up just before and is a prefix of both L40 and "L4 " with its trailing space;
    // neither may be answered with its record.
    EXPECT_EQ(lookUp(ctx, "L40").result, -1);
    EXPECT_EQ(lookUp(ctx, "L4 ").result, -1);
  }
  EXPECT_EQ(lookUp(ctx, "NEW").result, -1);
  addLayer(ctx, "NEW", 9, 2);
  EXPECT_EQ(lookUp(ctx, "NEW").color, 9);
  addLayer(ctx, "L4", 99, 0);  // the first record of a name stays the one found
  EXPECT_EQ(lookUp(ctx, "L4").color, 4);
  // A list emptied and filled again to the same size finds its own records.
  initNameStore(ctx);
  // 43 is the size before emptying: the 40 numbered names, longName, NEW and the second L4.
  // Colours now start at 100, so 104 for L4 can only come from the new records, while 4 or 99
  // would be left over from the old ones.
  for (int i = 0; i < 43; ++i) addLayer(ctx, "L" + std::to_string(i), static_cast<int16_t>(100 + i), 0);
  EXPECT_EQ(lookUp(ctx, "L4").color, 104);
  EXPECT_EQ(lookUp(ctx, "NEW").result, -1);
}

}  // namespace
}  // namespace tarnovex::test
