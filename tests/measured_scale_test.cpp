// -M: a drawing without usable extents (none, the placeholder of an empty
// drawing, minimum above maximum) takes its scale from how far its entities
// reach, measured by a conversion that writes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

Groups line(const std::string& x0, const std::string& y0, const std::string& x1, const std::string& y1) {
  return modernEntity("LINE", "0", "AcDbLine",
                      {"10", x0, "20", y0, "30", "0.0", "11", x1, "21", y1, "31", "0.0"});
}

// A modern drawing whose HEADER holds these groups as its extents.
Groups withExtents(const Groups& entities, const Groups& extents, const Groups& blocks = {}) {
  Groups lines = modernDrawing(entities, {{"0", 7}}, blocks, 0.0);
  // After $HANDSEED and its value.
  lines.insert(lines.begin() + 14, extents.begin(), extents.end());
  return lines;
}

RunSetup modernAuto() {
  RunSetup setup;
  setup.modern = true;
  return setup;
}

// The ORV file of the drawing when its extents are (0, 0)-(m, m).
std::string withExtent(const Groups& entities, double m, const Groups& blocks = {},
                       RunSetup setup = modernAuto()) {
  const ConvertedText run = convertText(lfText(modernDrawing(entities, {{"0", 7}}, blocks, m)), setup);
  EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
  return run.orv;
}

std::string converted(const Groups& lines, RunSetup setup = modernAuto()) {
  const ConvertedText run = convertText(lfText(lines), setup);
  EXPECT_TRUE(run.outcome.completed) << diagnostic(run.outcome, "in.dxf");
  return run.orv;
}

TEST(MeasuredScale, ExtentsThatCannotBeUsed) {
  // The line reaches x = 1000: code 7, factor 2.5, as with the extents
  // (0, 0)-(1000, 1000).
  const Groups entities = line("0.0", "0.0", "1000.0", "500.0");
  const std::string expected = withExtent(entities, 1000.0);
  ASSERT_GT(expected.size(), orvHeaderSize(expected));
  const struct {
    const char* what;
    Groups extents;
  } cases[] = {
      {"none", {}},
      {"the empty drawing's placeholder",
       {"9", "$EXTMIN", "10", "1.000000E+20", "20", "1.000000E+20", "30", "1.000000E+20", "9",
        "$EXTMAX", "10", "-1.000000E+20", "20", "-1.000000E+20", "30", "-1.000000E+20"}},
      {"minimum above maximum",
       {"9", "$EXTMIN", "10", "1000.0", "20", "1000.0", "9", "$EXTMAX", "10", "0.0", "20", "0.0"}},
      {"minimum above maximum in y only",
       {"9", "$EXTMIN", "10", "0.0", "20", "1000.0", "9", "$EXTMAX", "10", "1000.0", "20", "0.0"}},
      {"one value of 1e20", {"9", "$EXTMIN", "10", "0.0", "20", "0.0", "9", "$EXTMAX", "10", "1e20",
                             "20", "1000.0"}},
      {"a value too large for a number",
       {"9", "$EXTMIN", "10", "-1e999", "20", "0.0", "9", "$EXTMAX", "10", "1000.0", "20", "1000.0"}},
      {"$EXTMIN only", {"9", "$EXTMIN", "10", "0.0", "20", "0.0"}},
      {"$EXTMIN twice",
       {"9", "$EXTMIN", "10", "0.0", "20", "0.0", "9", "$EXTMIN", "10", "0.0", "20", "0.0"}},
      {"no y", {"9", "$EXTMIN", "10", "0.0", "10", "0.0", "9", "$EXTMAX", "10", "9.0", "10", "9.0"}},
      {"zero extents, as many programs write them",
       {"9", "$EXTMIN", "10", "0.0", "20", "0.0", "30", "0.0", "9", "$EXTMAX", "10", "0.0", "20",
        "0.0", "30", "0.0"}},
      {"extents of one point",
       {"9", "$EXTMIN", "10", "300.0", "20", "-20.0", "9", "$EXTMAX", "10", "300.0", "20", "-20.0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(converted(withExtents(entities, c.extents)), expected);
  }
  // Usable extents decide even when the entities reach further.
  EXPECT_EQ(converted(withExtents(entities, {"9", "$EXTMAX", "20", "100.0", "10", "100.0", "9",
                                             "$EXTMIN", "10", "-50.0", "20", "-50.0"})),
            withExtent(entities, 100.0));
  // So do extents without width or without height: they still span the drawing.
  for (const Groups& narrow : {Groups{"9", "$EXTMIN", "10", "0.0", "20", "0.0", "9", "$EXTMAX", "10",
                                      "0.0", "20", "100.0"},
                               Groups{"9", "$EXTMIN", "10", "-100.0", "20", "7.0", "9", "$EXTMAX",
                                      "10", "0.0", "20", "7.0"}}) {
    EXPECT_EQ(converted(withExtents(entities, narrow)), withExtent(entities, 100.0));
  }
}

TEST(MeasuredScale, ReachOfTheEntities) {
  struct Case {
    const char* what;
    Groups entities;
    Groups blocks;
    double extent;  // the extent the drawing is measured to
    // The extents it converts as, when not (0, 0)-(extent, extent): a drawing
    // far from the origin is drawn relative to their centre.
    Groups extents = {};
  };
  // A block whose base point (500, 500) lies away from its origin.
  const Groups away = {"0",   "BLOCK", "5", "A1", "330", "1F", "100", "AcDbEntity", "8", "0", "100",
                       "AcDbBlockBegin", "2", "AWAY", "70", "0", "10", "500.0", "20", "500.0", "30",
                       "0.0", "3", "AWAY", "1", ""};
  const Groups arcAway = modernEntity("ARC", "0", "AcDbCircle",
                                      {"10", "500.0", "20", "500.0", "30", "0.0", "40", "10.0", "100",
                                       "AcDbArc", "50", "0.0", "51", "180.0"});
  const Groups endBlock = {"0", "ENDBLK", "5", "A2", "330", "1F", "100", "AcDbEntity", "8", "0", "100",
                           "AcDbBlockEnd"};
  const Case cases[] = {
      {"block references expanded",
       modernEntity("INSERT", "0", "AcDbBlockReference",
                    {"2", "B", "10", "0.0", "20", "0.0", "30", "0.0", "41", "300.0", "42", "300.0",
                     "43", "1.0"}),
       modernBlock("B", line("0.0", "0.0", "10.0", "-4.0")), 3000.0},
      {"a negative x counts by its size", line("-2000.0", "0.0", "100.0", "-10.0"), {}, 2000.0},
      // The zero-length edge that ends an arc's chain lies at the block's
      // origin; it draws nothing and does not count.
      {"an arc in a block with a distant base",
       modernEntity("INSERT", "0", "AcDbBlockReference",
                    {"2", "AWAY", "10", "0.0", "20", "0.0", "30", "0.0"}),
       joined({away, arcAway, endBlock}), 10.0},
      // Wide outlines are measured where they lie, not on saturated ORV units.
      {"a wide polyline far out",
       modernEntity("LWPOLYLINE", "0", "AcDbPolyline",
                    {"90", "2", "70", "0", "43", "100.0", "10", "400000.0", "20", "0.0", "10",
                     "450000.0", "20", "0.0"}),
       {}, 450000.0,
       {"9", "$EXTMIN", "10", "400000.0", "20", "-50.0", "9", "$EXTMAX", "10", "450000.0", "20",
        "50.0"}},
      {"a wide outline between whole units",
       modernEntity("LWPOLYLINE", "0", "AcDbPolyline",
                    {"90", "2", "70", "0", "43", "1.6", "10", "0.0", "20", "2.3", "10", "2.0", "20",
                     "2.3"}),
       {}, 3.1},
      // Point markers are sized in ORV units: only the points count.
      {"points",
       joined({modernEntity("POINT", "0", "AcDbPoint", {"10", "100.0", "20", "40.0", "30", "0.0"}),
               modernEntity("POINT", "0", "AcDbPoint", {"10", "-20.0", "20", "0.0", "30", "0.0"})}),
       {}, 100.0},
      {"paper space does not count",
       joined({line("0.0", "0.0", "700.0", "0.0"),
               paperEntity("LINE", "0", "AcDbLine", {"10", "0.0", "20", "0.0", "11", "9000.0", "21", "0.0"})}),
       {}, 700.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string expected = c.extents.empty() ? withExtent(c.entities, c.extent, c.blocks)
                                                   : converted(withExtents(c.entities, c.extents, c.blocks));
    EXPECT_GT(expected.size(), orvHeaderSize(expected));
    EXPECT_EQ(converted(withExtents(c.entities, {}, c.blocks)), expected);
  }
}

TEST(MeasuredScale, AreaCodeAndZoomApplyToTheMeasure) {
  const Groups entities = line("0.0", "0.0", "3000.0", "0.0");
  for (const auto& [area, zoom] : {std::pair{8, 2.0}, {7, 0.0}, {3, 0.0}, {3, 0.5}}) {
    SCOPED_TRACE(std::to_string(area) + " " + std::to_string(zoom));
    RunSetup setup = modernAuto();
    setup.settings.areaCode = static_cast<int16_t>(area);
    setup.settings.zoom = zoom;
    EXPECT_EQ(converted(withExtents(entities, {}), setup), withExtent(entities, 3000.0, {}, setup));
  }
}

TEST(MeasuredScale, NothingToDrawKeepsTheFactorOne) {
  const ConvertedText run = convertText(lfText(modernDrawing({}, {{"0", 7}}, {}, 0.0)), modernAuto());
  EXPECT_TRUE(run.outcome.completed);
  EXPECT_EQ(run.orv, orvHeader("7,1,0", "0,0,0,0,3000,0,0,20,0,0,16384"));
}

TEST(MeasuredScale, TheMeasureCountsInTheTraceAndStopsAtEsc) {
  const Groups lines = modernDrawing(line("0.0", "0.0", "1000.0", "0.0"), {{"0", 7}}, {}, 0.0);
  RunSetup traced = modernAuto();
  traced.traceFlag = true;
  const ConvertedText run = convertText(lfText(lines), traced);
  EXPECT_TRUE(run.outcome.completed);
  // The search for extents, the measure and the conversion each read every group.
  const std::string last = std::to_string(3 * lines.size() / 2) + "\r";
  EXPECT_EQ(run.console.substr(run.console.size() - 11), std::string(10 - (last.size() - 1), ' ') + last);

  RunSetup escape = modernAuto();
  escape.keys = {27};
  const ConvertedText stopped = convertText(lfText(lines), escape);
  EXPECT_EQ(stopped.errorCode, ErrorCode::UserAbort);
  EXPECT_EQ(stopped.orv, "");
  EXPECT_EQ(diagnostic(stopped.outcome, "in.dxf"), "tarnovex: in.dxf: the conversion was stopped with ESC");
}

TEST(MeasuredScale, FailuresAreThoseOfTheConversion) {
  // No extents and no EOF: the conversion meets the end of the file itself.
  Groups lines = modernDrawing(line("0.0", "0.0", "1000.0", "0.0"), {{"0", 7}}, {}, 0.0);
  lines.resize(lines.size() - 2);
  const ConvertedText run = convertText(lfText(lines), modernAuto());
  EXPECT_EQ(run.errorCode, ErrorCode::InputReadFailed);
  EXPECT_EQ(diagnostic(run.outcome, "in.dxf"), "tarnovex: in.dxf: line " + std::to_string(lines.size() + 1) +
                                                   ": the DXF file ends before the group 0 \"EOF\"");
  // Everything before it converted on the measured scale.
  const std::string complete = withExtent(line("0.0", "0.0", "1000.0", "0.0"), 1000.0);
  EXPECT_EQ(run.orv, complete);

  // A broken extent is broken with -M too.
  const ConvertedText broken = convertText(
      lfText(withExtents(line("0.0", "0.0", "1.0", "0.0"), {"9", "$EXTMIN", "10", "0.0", "30", "0.0"})),
      modernAuto());
  EXPECT_EQ(broken.errorCode, ErrorCode::BadStructure);
  EXPECT_EQ(broken.outcome.failure.cause, "$EXTMIN is followed by a group with code 30 instead of 10 or 20");
}

// Past the first part of the input the look for extents reads no groups when
// no bytes there can be read as either name and the measuring reads the
// drawing to its "EOF": what it would have found. Against the look that reads
// every group (as it does under a work budget), on one thread and in parts.
TEST(MeasuredScale, TheLookPastTheFirstPartEndsAsWhenItReadsEveryGroup) {
  const auto text = [](const std::string& value, const Groups& after) {
    Groups groups = {"10", "5.0", "20", "5.0", "30", "0.0", "40", "2.5", "1", value};
    groups.insert(groups.end(), after.begin(), after.end());
    return modernEntity("TEXT", "0", "AcDbText", groups);
  };
  const Groups drawn = joined({line("0.0", "0.0", "900.0", "300.0"), line("-40.0", "5.0", "6.5", "700.0")});
  enum class Change { None, Cut, StrayGroup, Escape };
  struct Case {
    const char* name;
    Groups entities;
    Change change = Change::None;
  };
  const Case cases[] = {
      {"nothing named", drawn},
      {"a text names both, with x and y after",
       joined({drawn, text("$EXTMIN", {"10", "-50.0", "20", "-40.0"}),
               text("$EXTMAX", {"20", "2000.0", "10", "3000.0"})})},
      {"names with spaces in them",
       joined({drawn, text("$ EXTMIN", {"10", "-50.0", "20", "-40.0"}),
               text("$EXT  MAX", {"10", "3000.0", "20", "2000.0"})})},
      {"a name without x and y after", joined({drawn, text("$EXTMAX", {"7", "STANDARD"})})},
      {"an EOF among the entities", joined({drawn, {"0", "EOF"}, drawn})},
      // The measuring stops there; the look reads on to the end.
      {"a stray group after the ENTITIES section", drawn, Change::StrayGroup},
      {"the file cut short", drawn, Change::Cut},
      {"ESC while measuring", drawn, Change::Escape},
  };
  for (const Case& c : cases) {
    Groups lines = modernDrawing(c.entities, {{"0", 7}}, {}, 0.0);
    if (c.change == Change::Cut) lines.resize(lines.size() - 2);
    if (c.change == Change::StrayGroup) {
      auto section = std::find(lines.begin(), lines.end(), "ENTITIES");
      lines.insert(std::find(section, lines.end(), "ENDSEC") + 1, {"7", "STRAY"});
    }
    const std::string dxf = lfText(lines);
    RunSetup everyGroup = modernAuto();
    everyGroup.groupBudget = INT64_MAX / 2;
    if (c.change == Change::Escape) everyGroup.keys = {27};
    const ConvertedText expected = convertText(dxf, everyGroup);
    for (const int16_t threads : {int16_t{1}, int16_t{3}}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
      RunSetup saved = modernAuto();
      saved.keys = everyGroup.keys;
      saved.threads = threads;
      saved.chunkBytes = 300;
      const ConvertedText run = convertText(dxf, saved);
      EXPECT_TRUE(run.orv == expected.orv);
      EXPECT_EQ(run.outcome.completed, expected.outcome.completed);
      EXPECT_EQ(run.errorCode, expected.errorCode);
      EXPECT_EQ(diagnostic(run.outcome, "in.dxf"), diagnostic(expected.outcome, "in.dxf"));
    }
  }
}

}  // namespace
}  // namespace tarnovex::test
