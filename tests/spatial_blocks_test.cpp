// -M: block instances carry geometry in space: its z scaled by the INSERT's
// z scale (43) about the block's base height, moved by the insertion point's
// z, nested and in arrays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// A triangle (0,0,0), (10,0,0), (10,10,5) as a 3DFACE.
const Groups kFace = modernEntity("3DFACE", "0", "AcDbFace",
                                  {"10", "0.0", "20", "0.0", "30", "0.0", "11", "10.0", "21", "0.0",
                                   "31", "0.0", "12", "10.0", "22", "10.0", "32", "5.0", "13",
                                   "10.0", "23", "10.0", "33", "5.0"});

// Group 2, the block's name, goes in first; placement, scales and array counts follow as the
// caller lists them.
Groups insert(const std::string& block, const Groups& groups) {
  Groups g = {"2", block};
  g.insert(g.end(), groups.begin(), groups.end());
  return modernEntity("INSERT", "0", "AcDbBlockReference", g);
}

// The block B with its base point at height `baseZ`.
Groups blockAt(const std::string& baseZ, const Groups& entities) {
  // The BLOCK record is spelled out so that group 30 can carry the base height; its x and y base
  // stay 0, which leaves the plan position untouched.
  Groups g = {"0", "BLOCK", "5", "77", "330", "1F", "100", "AcDbEntity", "8", "0", "100",
              "AcDbBlockBegin", "2", "B", "70", "0", "10", "0.0", "20", "0.0", "30", baseZ, "3", "B", "1", ""};
  g.insert(g.end(), entities.begin(), entities.end());
  // ENDBLK closes the block after its entities.
  g.insert(g.end(), {"0", "ENDBLK", "5", "78", "330", "1F", "100", "AcDbEntity", "8", "0", "100",
                     "AcDbBlockEnd"});
  return g;
}

// The height stands between x and y, so a DXF point (120, 230, 40) is written at(120, 40, 230,
// kind).
Record at(int16_t x, int16_t h, int16_t y, int kind) { return rec(x, h, y, kind, 0, 13); }

// The triangle's chain with its corners at these places.
std::vector<Record> triangle(std::initializer_list<Record> corners) {
  // Needs at least one corner, since the closing record repeats the first one with kind 6. Callers
  // give the first corner kind 2 and those between kind 4.
  std::vector<Record> r(corners);
  r.push_back(at(r[0].x, r[0].height, r[0].y, 6));
  return r;
}

// Each case converts one INSERT of block B and compares the complete list of records, so order and
// kinds count as much as the heights.
TEST(SpatialBlocks, InstancesCarryTheHeights) {
  struct Case {
    const char* what;
    Groups blocks;
    Groups entities;
    std::vector<Record> expected;
  };
  // A height comes out as (z - base) * group 43 + group 30 of the INSERT. In the first case the
  // corner (10, 10, 5) lands at x 10 * 2 + 100 = 120, y 10 * 3 + 200 = 230 and height 5 * 2 + 30 =
  // 40. With the base at 10 it lies at (5 - 10) * 2 = -10. Nested, the inner level is applied
  // first: 5 * 3 + 10 = 25, then 25 * 2 + 5 = 55. The thickness of the sloped line scales with z
  // too: 4 * 2 = 8 above the ends at 1 and 11 gives 9 and 19.
  const Case cases[] = {
      {"moved by the insertion z, scaled by 41, 42, 43",
       modernBlock("B", kFace),
       insert("B", {"10", "100.0", "20", "200.0", "30", "30.0", "41", "2.0", "42", "3.0", "43", "2.0"}),
       triangle({at(100, 30, 200, 2), at(120, 30, 200, 4), at(120, 40, 230, 4)})},
      {"about the block's base height",
       blockAt("10.0", kFace),
       insert("B", {"10", "0.0", "20", "0.0", "30", "0.0", "43", "2.0"}),
       triangle({at(0, -20, 0, 2), at(10, -20, 0, 4), at(10, -10, 10, 4)})},
      {"nested: the heights of both levels",
       joined({modernBlock("IN", kFace),
               modernBlock("B", insert("IN", {"10", "0.0", "20", "0.0", "30", "10.0", "43", "3.0"}))}),
       insert("B", {"10", "0.0", "20", "0.0", "30", "5.0", "43", "2.0"}),
       triangle({at(0, 25, 0, 2), at(10, 25, 0, 4), at(10, 55, 10, 4)})},
      {"in an array: every instance at the insertion z",
       modernBlock("B", kFace),
       insert("B", {"10", "0.0", "20", "0.0", "30", "7.0", "70", "2", "44", "100.0"}),
       [] {
         // Heights are 0 + 7 and 5 + 7 = 12.
         std::vector<Record> r = triangle({at(0, 7, 0, 2), at(10, 7, 0, 4), at(10, 12, 10, 4)});
         // The column step of 100 moves x alone; the second instance keeps 7 and 12.
         const std::vector<Record> second = triangle({at(100, 7, 0, 2), at(110, 7, 0, 4), at(110, 12, 10, 4)});
         r.insert(r.end(), second.begin(), second.end());
         return r;
       }()},
      {"a sloped line and its band",
       modernBlock("B", modernEntity("LINE", "0", "AcDbLine",
                                     {"39", "4.0", "10", "0.0", "20", "0.0", "30", "0.0", "11", "10.0",
                                      "21", "0.0", "31", "5.0"})),
       insert("B", {"10", "0.0", "20", "0.0", "30", "1.0", "41", "3.0", "43", "2.0"}),
       {rec(0, 1, 0, 3, 0, 13), rec(30, 11, 0, 5, 0, 13), rec(30, 19, 0, 5, 0, 13),
        rec(0, 9, 0, 5, 0, 13), rec(0, 0, 0, 5, 0, 13), rec(0, 0, 16384, 7, 0, 13)}},
      {"a flat entity at the z of its centre",
       modernBlock("B", modernEntity("POINT", "0", "AcDbPoint", {"10", "0.0", "20", "0.0", "30", "4.0"})),
       insert("B", {"10", "50.0", "20", "50.0", "30", "1.0", "43", "2.0"}),
       {rec(50, 9, 50, 3, 0, 13), rec(51, 9, 50, 5, 0, 13), rec(51, 9, 51, 5, 0, 13),
        rec(50, 9, 51, 5, 0, 13), rec(0, 0, 0, 5, 0, 13), rec(0, 16384, 0, 7, 0, 13)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entities, {{"0", 7}}, c.blocks), c.expected);
  }
}

}  // namespace
}  // namespace tarnovex::test
