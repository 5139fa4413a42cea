// Groups kept from earlier block instances are handed out exactly as reading
// them again would: an arrayed block draws what the same lines drawn flat do,
// also when the block holds more groups than are kept.

#include <gtest/gtest.h>

#include "dxf/group_memo.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

std::vector<std::string> lineGroups(int i, double dx) {
  const double x = (i % 100) * 20 + dx;
  const double y = (i / 100) * 20;
  return {"0",  "LINE", "8",  "0", "10", std::to_string(x), "20", std::to_string(y), "11",
          std::to_string(x + 7), "21", std::to_string(y + 3)};
}

TEST(GroupMemo, ArrayedBlockDrawsWhatTheFlatLinesDraw) {
  for (int lines : {5, 7000}) {  // 7000 lines are 42000 groups: more than are kept
    SCOPED_TRACE(lines);
    std::vector<std::string> block = {"0", "BLOCK", "8", "0", "2", "CELL", "70", "0", "10", "0", "20", "0"};
    std::vector<std::string> flat;
    for (int i = 0; i < lines; ++i) {
      const auto g = lineGroups(i, 0);
      block.insert(block.end(), g.begin(), g.end());
    }
    block.insert(block.end(), {"0", "ENDBLK"});
    for (int column = 0; column < 3; ++column) {
      for (int i = 0; i < lines; ++i) {
        const auto g = lineGroups(i, column * 2000.0);
        flat.insert(flat.end(), g.begin(), g.end());
      }
    }
    const std::vector<std::string> insert = {"0", "INSERT", "8", "0", "2", "CELL", "10", "0", "20",
                                             "0", "70", "3", "44", "2000"};
    const auto arrayed = entityRecords(insert, {{"0", 7}}, block);
    const auto drawnFlat = entityRecords(flat, {{"0", 7}}, block);
    ASSERT_EQ(arrayed.size(), static_cast<size_t>(lines) * 3 * 2);
    EXPECT_EQ(arrayed, drawnFlat);
  }
}

TEST(GroupMemo, GrowsAsGroupsArriveAndKeepsTheNewestOfItsSize) {
  const struct {
    uint32_t bits;
    int64_t added;
    int64_t kept;  // the newest groups found again
  } cases[] = {
      {15, 100, 100}, {15, 1024, 1024}, {15, 1025, 1025}, {15, 5000, 5000},
      {15, 32768, 32768}, {15, 40000, 32768}, {10, 5000, 1024}, {3, 20, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.added) + " groups");
    GroupMemo memo(c.bits);
    for (int64_t i = 0; i < c.added; ++i) {
      GroupMemo::Entry& entry = memo.add(i * 11);
      entry.code = static_cast<int16_t>(i % 1000);
      entry.length = 11;
    }
    // Looked up from the oldest kept one on, as the instances of a block go.
    for (int64_t i = c.added - c.kept; i < c.added; ++i) {
      const GroupMemo::Entry* entry = memo.find(i * 11);
      ASSERT_NE(entry, nullptr) << i;
      EXPECT_EQ(entry->code, i % 1000);
    }
    if (c.kept < c.added) {
      EXPECT_EQ(memo.find((c.added - c.kept - 1) * 11), nullptr);  // given up for a newer one
    }
    EXPECT_EQ(memo.find(5), nullptr);
  }
}

}  // namespace
}  // namespace tarnovex::test
