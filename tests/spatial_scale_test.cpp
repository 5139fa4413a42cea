// -M: the scale takes the heights of geometry in space into account. The
// measured extents hold them, and an edge whose height leaves the ORV range
// on the header's extents gives way to a conversion on the measured ones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

RunSetup modernAuto() {
  RunSetup setup;
  setup.modern = true;
  return setup;
}

// The records of the drawing with extents (0, 0)-(extent, extent), none when 0.
std::vector<Record> recordsWithExtent(const Groups& entities, double extent, const Groups& blocks = {}) {
  const ConvertedText run = convertText(lfText(modernDrawing(entities, {{"0", 7}}, blocks, extent)), modernAuto());
  EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
  return records(run.orv, orvHeaderSize(run.orv));
}

// A 3DFACE 100 wide whose far corners stand 5000 high.
const Groups kTallFace = modernEntity("3DFACE", "0", "AcDbFace",
                                      {"10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "0.0",
                                       "31", "0.0", "12", "100.0", "22", "100.0", "32", "5000.0", "13",
                                       "0.0", "23", "100.0", "33", "5000.0"});
const Groups kTallLine = modernEntity("LINE", "0", "AcDbLine",
                                      {"10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "0.0",
                                       "31", "-5000.0"});

TEST(SpatialScale, HeightsCount) {
  struct Case {
    const char* what;
    Groups entities;
    Groups blocks = {};
  };
  const Case cases[] = {
      {"a 3DFACE", kTallFace},
      {"a sloped line", kTallLine},
      {"a SPLINE rising through space",
       modernEntity("SPLINE", "0", "AcDbSpline",
                    {"70", "8", "71", "1", "10", "0.0", "20", "0.0", "30", "0.0", "10", "50.0", "20", "0.0", "30",
                     "2500.0", "10", "100.0", "20", "0.0", "30", "5000.0"})},
      {"a HATCH on a wall",
       modernEntity("HATCH", "0", "AcDbHatch",
                    {"10", "0.0", "20", "0.0", "30", "0.0", "210", "1.0", "220", "0.0", "230", "0.0", "2", "SOLID",
                     "70", "1", "71", "0", "91", "1", "92", "7", "72", "0", "73", "1", "93", "3", "10", "0.0",
                     "20", "0.0", "10", "100.0", "20", "0.0", "10", "0.0", "20", "5000.0", "97", "0", "75", "1",
                     "76", "1", "98", "0"})},
      // The thickness runs along x: the point reaches 5000 across.
      {"a POINT swept along its extrusion",
       modernEntity("POINT", "0", "AcDbPoint",
                    {"39", "5000.0", "10", "0.0", "20", "0.0", "30", "0.0", "210", "1.0", "220", "0.0", "230",
                     "0.0"})},
      // The block's z is the drawing's x: the point stands 5000 across.
      {"a POINT in a block inserted on a wall",
       joined({modernEntity("LINE", "0", "AcDbLine",
                            {"10", "0.0", "20", "0.0", "30", "0.0", "11", "0.0", "21", "100.0", "31", "0.0"}),
               modernEntity("INSERT", "0", "AcDbBlockReference",
                            {"2", "B", "10", "0.0", "20", "0.0", "30", "0.0", "210", "1.0", "220", "0.0", "230",
                             "0.0"})}),
       modernBlock("B", modernEntity("POINT", "0", "AcDbPoint", {"10", "0.0", "20", "0.0", "30", "5000.0"}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // As if the extents said 5000: area code 5, factor 0.2.
    const std::vector<Record> expected = recordsWithExtent(c.entities, 5000.0, c.blocks);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(recordsWithExtent(c.entities, 0.0, c.blocks), expected) << "without extents: measured";
    EXPECT_EQ(recordsWithExtent(c.entities, 100.0, c.blocks), expected) << "extents too low: measured again";
  }
  EXPECT_EQ(recordsWithExtent(kTallFace, 5000.0)[2], rec(20, 1000, 20, 4, 0, 13));
}

TEST(SpatialScale, FlatDrawingsAsBefore) {
  // A flat entity's height (its elevation, from z or group 38) is taken as
  // without z: the header's extents stand.
  const Groups circle = modernEntity("CIRCLE", "0", "AcDbCircle",
                                     {"10", "50.0", "20", "50.0", "30", "400.0", "40", "10.0"});
  const std::vector<Record> r = recordsWithExtent(circle, 100.0);
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r[0].height, 10000);
}

}  // namespace
}  // namespace tarnovex::test
