// With -M the handles, owners and subclass markers that begin an entity and
// those right after its layer are passed over unseen, as those after its
// handle are. The box
// measured (every bit) and each conversion (bytes, messages, error code) are
// those of reading them as groups: markers in any order, after comments,
// long or with spaces, before the entity's end, first in other orders or
// missing, in block instances, in the
// entities that read their groups through a taker, in CR LF lines, under -T,
// a work budget and Ctrl-C.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/measuring_fixture.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// An entity with a handle, its owner and the entity subclass, then `groups`
// as given (its layer among them).
Groups raw(const std::string& kind, const Groups& groups) {
  return joined({{"0", kind, "5", "A1", "330", "1F", "100", "AcDbEntity"}, groups});
}

Groups lineOn(const std::string& layer, const Groups& afterLayer, const std::string& x1) {
  return raw("LINE", joined({{"8", layer}, afterLayer,
                             {"10", "1.0", "20", "2.0", "30", "0.0", "11", x1, "21", "7.5", "31", "0.0"}}));
}

const Groups kMarker = {"100", "AcDbLine"};

const MeasuringSwitch kSwitch = {&MeasureSetup::passOverMarkers, &RunSetup::passOverMarkers};

// The box and the conversions, measured and on the header's extents, with
// the switch on and off; then under -T, work budgets and Ctrl-C.
void expectSameReading(const Groups& entities, const std::string& what, const Groups& blocks = {},
                       bool crLf = false) {
  const std::vector<LayerDef> layers = {{"0", 7}, {"L", 3, "DASHED"}};
  for (const double extent : {0.0, 2500.0}) {
    std::string dxf = lfText(modernDrawing(entities, layers, blocks, extent));
    if (crLf) {
      std::string withCr;
      for (const char c : dxf) {
        if (c == '\n') withCr += '\r';
        withCr += c;
      }
      dxf = withCr;
    }
    const std::string where = what + (extent == 0.0 ? ", measured" : ", on extents");
    expectSameWithSwitchOnAndOff(dxf, kSwitch, where);
    RunSetup on = modernScale();
    RunSetup off = on;
    off.passOverMarkers = false;
    for (const int64_t budget : {0, 40, 95, 133, 301}) {
      RunSetup a = on;
      RunSetup b = off;
      a.groupBudget = b.groupBudget = budget;
      a.traceFlag = b.traceFlag = budget == 0;
      expectSameConversions(dxf, a, b, where + ", budget " + std::to_string(budget));
    }
    RunSetup a = on;
    RunSetup b = off;
    a.stopRequested = b.stopRequested = true;
    expectSameConversions(dxf, a, b, where + ", Ctrl-C");
  }
}

TEST(PassedMarkers, ReadAsWhenReadAsGroups) {
  struct Case {
    const char* what;
    Groups entities;
  };
  const Case cases[] = {
      {"one marker", joined({lineOn("0", kMarker, "100.0"), lineOn("L", kMarker, "-40.0")})},
      {"none", joined({lineOn("0", {}, "100.0"), lineOn("L", {}, "-40.0")})},
      {"in any order, repeated",
       joined({lineOn("L", {"330", "2A", "5", "B3", "100", "AcDbLine", "100", "X", "330", "0"}, "100.0"),
               lineOn("0", {"5", "C", "5", "D"}, "-3.0")})},
      {"after a comment", joined({lineOn("L", {"999", "a comment", "100", "AcDbLine"}, "100.0"),
                                  lineOn("L", {"100", "AcDbLine", "999", "x", "100", "Y"}, "5.0")})},
      {"long, spaced, empty",
       joined({lineOn("L", {"100", "AcDbAVeryLongSubclassMarkerOfMoreThanFourWordsIndeed"}, "9.0"),
               lineOn("L", {"100", "Ac Db Line", "100", ""}, "-9.0"), lineOn("0", {"100", " "}, "3.0")})},
      {"codes of other shapes",
       joined({lineOn("L", {" 100", "AcDbLine", "100 ", "AcDbLine", "0100", "AcDbLine"}, "9.0"),
               lineOn("L", {"330", "1F", "62", "5", "100", "AcDbLine"}, "-9.0")})},
      {"before the end", joined({raw("POINT", {"10", "4.0", "20", "5.0", "8", "L", "100", "AcDbPoint"}),
                                 raw("CIRCLE", {"10", "1.0", "20", "1.0", "40", "8.0", "8", "0", "100", "M"}),
                                 lineOn("0", kMarker, "20.0")})},
      {"first in other orders, long, missing",
       joined({{"0", "LINE", "100", "AcDbEntity", "330", "1F", "5", "9", "8", "L", "100", "AcDbLine", "10", "1.0",
                "20", "2.0", "11", "80.0", "21", "3.0"},
               {"0", "LINE", "999", "c", "5", "ABCDEF0123456789ABCDEF0123456789ABCDEF", "330", "1F", "8", "0",
                "10", "-1.0", "20", "2.0", "11", "-80.0", "21", "3.0"},
               {"0", "POINT", "0", "LINE", "8", "L", "11", "30.0", "0", "POINT", "5", "7", "0", "LINE"},
               {"5", "8", "8", "0", "10", "1.0", "20", "2.0", "11", "3.0", "21", "40.0"}})},
      {"unknown layers, layer twice",
       joined({lineOn("NOWHERE", kMarker, "100.0"),
               raw("LINE", {"8", "L", "100", "M", "8", "NOWHERE", "100", "M", "10", "0.0", "20", "0.0",
                            "11", "50.0", "21", "5.0"}),
               lineOn("L", kMarker, "60.0")})},
      {"polylines and vertices",
       joined({modernEntity("POLYLINE", "L", "AcDb2dPolyline", {"66", "1", "10", "0.0", "20", "0.0", "30", "0.0"}),
               modernEntity("VERTEX", "L", "AcDbVertex", {"100", "AcDb2dVertex", "10", "1.0", "20", "2.0", "30", "0.0", "42", "0.5"}),
               modernEntity("VERTEX", "0", "AcDbVertex", {"100", "AcDb2dVertex", "10", "90.0", "20", "-2.0", "30", "0.0"}),
               modernEntity("VERTEX", "L", "AcDbVertex", {"100", "AcDb2dVertex", "10", "9.0", "20", "40.0"}),
               modernEntity("SEQEND", "L", "AcDbEntity", {}),
               modernEntity("LWPOLYLINE", "L", "AcDbPolyline", {"90", "2", "70", "0", "43", "2.0", "10", "0.0",
                                                              "20", "0.0", "10", "30.0", "20", "-60.0"})})},
      {"entities read through a taker, text",
       joined({raw("SPLINE", {"8", "L", "100", "AcDbSpline", "330", "1F", "70", "8", "71", "2", "72", "6",
                              "73", "3", "74", "0", "40", "0.0", "40", "0.0", "40", "0.0", "40", "1.0",
                              "40", "1.0", "40", "1.0", "10", "-20.0", "20", "-45.0", "30", "0.0", "10",
                              "-15.0", "20", "-35.0", "30", "0.0", "10", "-10.0", "20", "-45.0", "30", "0.0"}),
               raw("MESH", {"8", "0", "100", "AcDbSubDMesh", "71", "2", "72", "0", "91", "0", "92", "3",
                            "10", "-90.0", "20", "-45.0", "30", "0.0", "10", "-85.0", "20", "-45.0", "30",
                            "5.0", "10", "-87.5", "20", "-40.0", "30", "0.0", "93", "4", "90", "3", "90",
                            "0", "90", "1", "90", "2", "94", "0", "95", "0", "90", "0"}),
               raw("HATCH", {"8", "L", "330", "2B", "100", "AcDbHatch", "10", "0.0", "20", "0.0", "30", "0.0",
                             "210", "0.0", "220", "0.0", "230", "1.0", "2", "SOLID", "70", "1", "71", "0",
                             "91", "1", "92", "7", "72", "0", "73", "1", "93", "3", "10", "10.0", "20",
                             "10.0", "10", "50.0", "20", "10.0", "10", "30.0", "20", "70.0", "97", "1",
                             "330", "2C", "75", "1", "76", "1", "98", "0"}),
               raw("TEXT", {"8", "L", "100", "AcDbText", "10", "5.0", "20", "5.0", "40", "2.5", "1", "hello"})})},
  };
  for (const Case& c : cases) expectSameReading(c.entities, c.what);
  expectSameReading(cases[2].entities, "CR LF lines", {}, true);

  // Entities of block instances are read through the memo of their groups.
  const Groups inner = modernBlock("I", joined({lineOn("0", kMarker, "10.0"), lineOn("L", {"330", "5", "100", "M"}, "-4.0")}));
  const Groups outer = modernBlock(
      "O", joined({lineOn("0", {"100", "AcDbLine", "100", "Z"}, "3.0"), modernInsert("I", "5.0", "5.0", {"50", "30"})}));
  expectSameReading(joined({lineOn("0", kMarker, "100.0"), modernInsert("O", "20.0", "0.0", {}),
                            modernInsert("I", "-30.0", "0.0", {"41", "2.0", "42", "2.0"}),
                            modernInsert("O", "0.0", "-50.0", {"70", "3", "71", "2", "44", "40.0", "45", "40.0"})}),
                    "in block instances", joined({inner, outer}));
}

// Enough groups for the looks for Ctrl-C and for parts of 512 bytes.
TEST(PassedMarkers, ManyAtRandomReadAsWhenReadAsGroups) {
  std::mt19937 random(29);
  const auto number = [&] { return std::to_string(static_cast<int>(random() % 400) - 200) + ".5"; };
  const Groups markers[] = {{}, kMarker, {"100", "M", "100", "N"}, {"330", "1F", "100", "M"},
                            {"999", "c", "100", "M"}, {"5", "7", "100", "AcDbMarkerOfSomeLength"}};
  Groups entities;
  for (int i = 0; i < 700; ++i) {
    const Groups& after = markers[random() % 6];
    if (random() % 3 == 0) {
      entities = joined({entities, raw("CIRCLE", joined({{"8", random() % 2 == 0 ? "0" : "L"}, after,
                                                          {"10", number(), "20", number(), "30", "0.0", "40", "3.0"}}))});
    } else {
      entities = joined({entities, lineOn(random() % 5 == 0 ? "NOWHERE" : "L", after, number())});
    }
  }
  expectSameReading(entities, "at random");
}

}  // namespace
}  // namespace tarnovex::test
