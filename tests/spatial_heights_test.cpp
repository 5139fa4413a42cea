// -M: heights from the z of the points. An entity without a group 38 lies at
// the z of its first point; a LINE whose ends differ in z is sloped; a z the
// entity omits is 0 for it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// Puts the line on layer 0; the caller chooses whether it has z groups, a group 38 or a thickness
// (39).
Groups line(const Groups& groups) { return modernEntity("LINE", "0", "AcDbLine", groups); }

// Each case converts the same drawing twice, once with its height in z and once in group 38, and
// wants equal records. No coordinates of the output are written down here, so the test holds the
// two ways of giving a height together rather than fixing what either one yields.
TEST(HeightsFromZ, ZGivesWhatGroup38Gives) {
  struct Case {
    const char* what;
    Groups withZ;
    Groups with38;
  };
  // Some pairs do more than move the height to another group. TRACE has a z on its first corner
  // only, and 9 still holds for the whole entity. The POLYLINE's header says 15 while its vertices
  // say 0, so the header must decide. Where group 38 is 3, the ends at 0 and 90 would slope the
  // line if z were still read. In the last pair the circle has neither z nor 38 and follows a line
  // at 40, so a z left over from that line would lift it away from the expected records.
  const Case cases[] = {
      {"LINE with both ends at one z",
       line({"39", "20.0", "10", "0.0", "20", "0.0", "30", "40.0", "11", "100.0", "21", "50.0", "31", "40.0"}),
       line({"38", "40.0", "39", "20.0", "10", "0.0", "20", "0.0", "11", "100.0", "21", "50.0"})},
      {"CIRCLE at the z of its centre",
       modernEntity("CIRCLE", "0", "AcDbCircle", {"10", "500.0", "20", "200.0", "30", "70.0", "40", "100.0"}),
       modernEntity("CIRCLE", "0", "AcDbCircle", {"38", "70.0", "10", "500.0", "20", "200.0", "40", "100.0"})},
      {"ARC",
       modernEntity("ARC", "0", "AcDbCircle",
                    {"10", "500.0", "20", "200.0", "30", "-35.0", "40", "100.0", "100", "AcDbArc", "50", "10.0", "51", "100.0"}),
       modernEntity("ARC", "0", "AcDbCircle",
                    {"38", "-35.0", "10", "500.0", "20", "200.0", "40", "100.0", "100", "AcDbArc", "50", "10.0", "51", "100.0"})},
      {"POINT",
       modernEntity("POINT", "0", "AcDbPoint", {"10", "10.0", "20", "70.0", "30", "12.0"}),
       modernEntity("POINT", "0", "AcDbPoint", {"38", "12.0", "10", "10.0", "20", "70.0"})},
      {"SOLID at the z of its first corner",
       modernEntity("SOLID", "0", "AcDbTrace",
                    {"10", "0.0", "20", "0.0", "30", "25.0", "11", "300.0", "21", "0.0", "31", "25.0", "12",
                     "0.0", "22", "80.0", "32", "25.0", "13", "300.0", "23", "80.0", "33", "25.0"}),
       modernEntity("SOLID", "0", "AcDbTrace",
                    {"38", "25.0", "10", "0.0", "20", "0.0", "11", "300.0", "21", "0.0", "12", "0.0",
                     "22", "80.0", "13", "300.0", "23", "80.0"})},
      {"TRACE",
       modernEntity("TRACE", "0", "AcDbTrace",
                    {"39", "5.0", "10", "0.0", "20", "0.0", "30", "9.0", "11", "300.0", "21", "0.0", "12",
                     "0.0", "22", "80.0", "13", "300.0", "23", "80.0"}),
       modernEntity("TRACE", "0", "AcDbTrace",
                    {"38", "9.0", "39", "5.0", "10", "0.0", "20", "0.0", "11", "300.0", "21", "0.0",
                     "12", "0.0", "22", "80.0", "13", "300.0", "23", "80.0"})},
      {"ELLIPSE",
       modernEntity("ELLIPSE", "0", "AcDbEllipse",
                    {"10", "500.0", "20", "500.0", "30", "60.0", "11", "200.0", "21", "0.0", "31", "0.0",
                     "40", "0.5", "41", "0.0", "42", "6.283185307179586"}),
       modernEntity("ELLIPSE", "0", "AcDbEllipse",
                    {"38", "60.0", "10", "500.0", "20", "500.0", "11", "200.0", "21", "0.0", "40", "0.5",
                     "41", "0.0", "42", "6.283185307179586"})},
      {"2D POLYLINE at the z of its header's point",
       joined({modernEntity("POLYLINE", "0", "AcDb2dPolyline", {"66", "1", "10", "0.0", "20", "0.0", "30", "15.0"}),
               modernEntity("VERTEX", "0", "AcDbVertex", {"100", "AcDb2dVertex", "10", "0.0", "20", "0.0", "30", "0.0"}),
               modernEntity("VERTEX", "0", "AcDbVertex", {"100", "AcDb2dVertex", "10", "90.0", "20", "0.0", "30", "0.0"}),
               {"0", "SEQEND", "5", "99", "330", "1F", "100", "AcDbEntity", "8", "0"}}),
       joined({modernEntity("POLYLINE", "0", "AcDb2dPolyline", {"66", "1", "38", "15.0"}),
               modernEntity("VERTEX", "0", "AcDbVertex", {"100", "AcDb2dVertex", "10", "0.0", "20", "0.0"}),
               modernEntity("VERTEX", "0", "AcDbVertex", {"100", "AcDb2dVertex", "10", "90.0", "20", "0.0"}),
               {"0", "SEQEND", "5", "99", "330", "1F", "100", "AcDbEntity", "8", "0"}})},
      {"group 38 wins over z",
       line({"38", "3.0", "10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "50.0", "31", "90.0"}),
       line({"38", "3.0", "10", "0.0", "20", "0.0", "11", "100.0", "21", "50.0"})},
      {"a z the entity omits is 0, not the last entity's",
       joined({line({"10", "0.0", "20", "0.0", "30", "40.0", "11", "100.0", "21", "0.0", "31", "40.0"}),
               modernEntity("CIRCLE", "0", "AcDbCircle", {"10", "500.0", "20", "200.0", "40", "100.0"})}),
       joined({line({"38", "40.0", "10", "0.0", "20", "0.0", "11", "100.0", "21", "0.0"}),
               modernEntity("CIRCLE", "0", "AcDbCircle", {"10", "500.0", "20", "200.0", "40", "100.0"})})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The group 38 form serves as the reference.
    const std::vector<Record> expected = modernRecords(c.with38);
    // Two empty results would compare equal, so a pair that converts to nothing must fail here
    // instead of passing unnoticed. ASSERT also leaves the test, and the cases after it are not
    // run.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(modernRecords(c.withZ), expected);
  }
}

// Here the expected records are written out, because a single group 38 cannot describe a line
// whose ends differ in height.
TEST(HeightsFromZ, SlopedLines) {
  struct Case {
    const char* what;
    Groups entities;
    // Empty means that the line must leave no record at all.
    std::vector<Record> expected;
  };
  // Lines join only where x, y and z all agree. In the second case they meet at height 20 and
  // again at 20, giving one chain of kinds 2, 4, 4, 6; in the third they meet at (50, 0) with
  // heights 20 and 30, so a second chain opens with kind 2. A thickness of 10 over ends at 0 and
  // 40 gives a band with corners at 0, 40, 50 and 10. With 12200 + 500 = 12700 at one end, the
  // whole line goes, not just its top. The vertical line has no length in plan and is still
  // written, from 0 to 30.
  const Case cases[] = {
      {"from one height to the other",
       line({"10", "0.0", "20", "0.0", "30", "0.0", "11", "50.0", "21", "50.0", "31", "90.0"}),
       {rec(0, 0, 0, 2, 0, 13), rec(50, 90, 50, 6, 0, 13)}},
      {"connected in space: one chain",
       joined({line({"10", "0.0", "20", "0.0", "30", "0.0", "11", "50.0", "21", "0.0", "31", "20.0"}),
               line({"10", "50.0", "20", "0.0", "30", "20.0", "11", "50.0", "21", "80.0", "31", "20.0"}),
               line({"10", "50.0", "20", "80.0", "30", "20.0", "11", "0.0", "21", "80.0", "31", "-10.0"})}),
       {rec(0, 0, 0, 2, 0, 13), rec(50, 20, 0, 4, 0, 13), rec(50, 20, 80, 4, 0, 13),
        rec(0, -10, 80, 6, 0, 13)}},
      {"meeting in plan only: two chains",
       joined({line({"10", "0.0", "20", "0.0", "30", "0.0", "11", "50.0", "21", "0.0", "31", "20.0"}),
               line({"10", "50.0", "20", "0.0", "30", "30.0", "11", "50.0", "21", "80.0", "31", "0.0"})}),
       {rec(0, 0, 0, 2, 0, 13), rec(50, 20, 0, 6, 0, 13), rec(50, 30, 0, 2, 0, 13),
        rec(50, 0, 80, 6, 0, 13)}},
      {"with a thickness: the band it sweeps upwards",
       line({"39", "10.0", "10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "0.0", "31", "40.0"}),
       {rec(0, 0, 0, 3, 0, 13), rec(100, 40, 0, 5, 0, 13), rec(100, 50, 0, 5, 0, 13),
        rec(0, 10, 0, 5, 0, 13), rec(0, 0, 0, 5, 0, 13), rec(0, 0, 16384, 7, 0, 13)}},
      {"the top beyond the ORV range: dropped",
       line({"39", "500.0", "10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "0.0", "31", "12200.0"}),
       {}},
      {"a vertical line",
       line({"10", "5.0", "20", "5.0", "30", "0.0", "11", "5.0", "21", "5.0", "31", "30.0"}),
       {rec(5, 0, 5, 2, 0, 13), rec(5, 30, 5, 6, 0, 13)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entities), c.expected);
  }
}

// Guards the conversion without -M, where the same z groups must have no effect.
TEST(HeightsFromZ, WithoutTheSwitchZIsIgnored) {
  // Ends at 0 and 90, which would give a sloped line with the switch on.
  const std::vector<std::string> sloped = {"0", "LINE", "8", "0", "10", "0", "20", "0", "30", "0",
                                           "11", "50", "21", "50", "31", "90"};
  // The same line with groups 30 and 31 left out.
  const std::vector<std::string> flat = {"0", "LINE", "8", "0", "10", "0", "20", "0", "11", "50",
                                         "21", "50"};
  // Equality alone would also hold if both forms went wrong in the same way, so the next check
  // pins the records themselves: both ends at height 0.
  EXPECT_EQ(entityRecords(sloped), entityRecords(flat));
  EXPECT_EQ(entityRecords(sloped), (std::vector<Record>{rec(0, 0, 0, 2, 0, 13), rec(50, 0, 50, 6, 0, 13)}));
}

}  // namespace
}  // namespace tarnovex::test
