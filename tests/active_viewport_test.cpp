// -M: a drawing of a current CAD program keeps the view it opens with in the
// *Active entry of its VPORT table; the ORV header's eye point takes that view
// direction when the HEADER section gives none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/converter.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

const Groups kLine = modernLineTo("500.0");

// `drawing` with `groups` put in after the first run of groups equal to `after`.
Groups with(Groups drawing, const Groups& after, const Groups& groups) {
  const auto at = std::search(drawing.begin(), drawing.end(), after.begin(), after.end());
  EXPECT_NE(at, drawing.end());
  drawing.insert(at + static_cast<std::ptrdiff_t>(after.size()), groups.begin(), groups.end());
  return drawing;
}

// The *Active viewport of the fixture's VPORT table looking along (x, y, z).
Groups activeLooking(const Groups& drawing, const std::string& x, const std::string& y,
                     const std::string& z) {
  return with(drawing, {"2", "*Active"}, {"16", x, "26", y, "36", z});
}

// The HEADER section with a $VIEWDIR of (x, y, z).
Groups headerLooking(const Groups& drawing, const std::string& x, const std::string& y,
                     const std::string& z) {
  return with(drawing, {"9", "$HANDSEED", "5", "FFFF"},
              {"9", "$VIEWDIR", "10", x, "20", y, "30", z});
}

std::string converted(const Groups& drawing) {
  const ConvertedText run = convertText(lfText(drawing), modernScale());
  EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
  return run.orv;
}

TEST(ActiveViewport, TheEyePointTakesTheViewDirectionOfTheActiveViewport) {
  const Groups plain = modernDrawing(kLine);
  const std::string fromSouthEast = converted(headerLooking(plain, "1.0", "-1.0", "1.0"));
  ASSERT_NE(fromSouthEast, converted(plain));
  // As if the HEADER said it, also when other viewports come first or the
  // name is in capitals, as R12 writers put it.
  const Groups otherFirst =
      with(plain, {"0", "TABLE", "2", "VPORT", "5", "8", "330", "0", "100", "AcDbSymbolTable", "70", "1"},
           {"0", "VPORT", "2", "Side", "70", "0", "16", "0.0", "26", "1.0", "36", "0.0"});
  Groups capitals = plain;
  std::replace(capitals.begin(), capitals.end(), std::string("*Active"), std::string("*ACTIVE"));
  EXPECT_EQ(converted(activeLooking(plain, "1.0", "-1.0", "1.0")), fromSouthEast);
  EXPECT_EQ(converted(activeLooking(plain, "2.5", "-2.5", "2.5")), fromSouthEast);
  EXPECT_EQ(converted(activeLooking(otherFirst, "1.0", "-1.0", "1.0")), fromSouthEast);
  EXPECT_EQ(converted(with(capitals, {"2", "*ACTIVE"}, {"16", "1.0", "26", "-1.0", "36", "1.0"})),
            fromSouthEast);
}

TEST(ActiveViewport, APlanViewAHeaderDirectionOrNoDirectionLeaveTheHeaderAsItWas) {
  const Groups plain = modernDrawing(kLine);
  const std::string before = converted(plain);
  EXPECT_EQ(converted(activeLooking(plain, "0.0", "0.0", "1.0")), before);
  EXPECT_EQ(converted(activeLooking(plain, "0.0", "0.0", "0.0")), before);
  EXPECT_EQ(converted(activeLooking(plain, "nan", "0.0", "1.0")), before);
  // The HEADER's direction counts first.
  const std::string header = converted(headerLooking(plain, "0.0", "0.0", "1.0"));
  EXPECT_EQ(converted(activeLooking(headerLooking(plain, "0.0", "0.0", "1.0"), "1.0", "-1.0", "1.0")),
            header);
}

TEST(ActiveViewport, ADrawingCutInsideTheTableFailsAsBefore) {
  const Groups looking = activeLooking(modernDrawing(kLine), "1.0", "-1.0", "1.0");
  const auto cut = std::find(looking.begin(), looking.end(), std::string("36"));
  ASSERT_NE(cut, looking.end());
  const Groups start(looking.begin(), cut + 1);
  const ConvertedText run = convertText(lfText(start), modernScale());
  EXPECT_FALSE(run.outcome.completed);
  EXPECT_EQ(run.errorCode, ErrorCode::InputReadFailed);
  EXPECT_NE(diagnostic(run.outcome, "in.dxf").find("ends before the group 0 \"EOF\""),
            std::string::npos);
}

}  // namespace
}  // namespace tarnovex::test
