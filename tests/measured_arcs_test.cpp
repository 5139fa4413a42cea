// While a drawing without extents is measured, an arc or circle whose points
// all lie strictly inside the box measured so far is not computed, of the
// drawing itself or of a block instance being expanded. The box (every bit, -0 and 0 included) and the conversion
// on it are those of computing every arc: arcs inside, across and touching
// the box's edges, at -0, with huge or negative radii, on a tilted plane,
// with one axis of the box empty, in instances moved, turned, scaled,
// mirrored and nested, and many at random.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/measuring_fixture.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

Groups line(const std::string& x0, const std::string& y0, const std::string& x1,
            const std::string& y1) {
  return modernEntity("LINE", "0", "AcDbLine",
                      {"10", x0, "20", y0, "30", "0.0", "11", x1, "21", y1, "31", "0.0"});
}

Groups circle(const std::string& x, const std::string& y, const std::string& r,
              const Groups& more = {}) {
  return modernEntity("CIRCLE", "0", "AcDbCircle",
                      joined({{"10", x, "20", y, "30", "0.0", "40", r}, more}));
}

Groups arc(const std::string& x, const std::string& y, const std::string& r,
           const std::string& from, const std::string& to) {
  return modernEntity("ARC", "0", "AcDbCircle",
                      {"10", x, "20", y, "30", "0.0", "40", r, "100", "AcDbArc", "50", from, "51",
                       to});
}

// `instances`: the switch for the arcs of instances alone.
void expectSameMeasureAndBytes(const Groups& entities, const std::string& what, const Groups& blocks = {},
                               bool instances = false) {
  const MeasuringSwitch passOver =
      instances ? MeasuringSwitch{&MeasureSetup::passOverInstanceArcs, &RunSetup::passOverInstanceArcs}
                : MeasuringSwitch{&MeasureSetup::passOverArcs, &RunSetup::passOverArcs};
  expectSameWithSwitchOnAndOff(lfText(modernDrawing(entities, {{"0", 7}}, blocks, 0.0)), passOver,
                               what);
}

TEST(MeasuredArcs, PassingOverMeasuresAndConvertsAsComputing) {
  struct Case {
    const char* what;
    Groups entities;
  };
  const Groups box = line("-100.0", "-100.0", "100.0", "100.0");
  const Case cases[] = {
      {"inside", joined({box, circle("10.0", "10.0", "5.0"), arc("-20.0", "30.0", "7.5", "10", "300")})},
      {"across and beyond", joined({box, circle("95.0", "0.0", "10.0"), arc("0.0", "-95.0", "10.0", "180", "360"),
                                    circle("0.0", "0.0", "500.0")})},
      {"touching the edges", joined({box, circle("95.0", "0.0", "5.0"), circle("0.0", "-95.0", "5.0"),
                                     arc("-95.0", "95.0", "5.0", "0", "90")})},
      {"the edge at -0 and 0", joined({line("0.0", "0.0", "100.0", "100.0"), circle("5.0", "5.0", "5.0"),
                                       circle("-0.0", "50.0", "0.0"),
                                       arc("-0.0", "50.0", "0.0", "90", "270"), arc("5.0", "50.0", "5.0", "90", "270"),
                                       line("-0.0", "-0.0", "10.0", "10.0"), circle("50.0", "50.0", "5.0")})},
      {"huge and negative radii", joined({box, circle("0.0", "0.0", "1e39"), circle("0.0", "0.0", "-3.0"),
                                          arc("0.0", "0.0", "-150.0", "0", "10"), circle("0.0", "0.0", "1e-40")})},
      {"on a tilted plane", joined({box, circle("10.0", "10.0", "5.0", {"210", "0.0", "220", "0.0", "230", "-1.0"}),
                                    circle("99.0", "10.0", "5.0", {"210", "0.0", "220", "0.0", "230", "-1.0"}),
                                    circle("10.0", "10.0", "5.0", {"210", "0.0", "220", "1.0", "230", "1.0"})})},
      {"one axis empty", joined({line("-100.0", "1e39", "100.0", "1e39"), circle("10.0", "10.0", "5.0"),
                                 circle("20.0", "20.0", "5.0")})},
      {"before any point", joined({circle("10.0", "10.0", "5.0"), circle("11.0", "11.0", "1.0"), box})},
  };
  for (const Case& c : cases) expectSameMeasureAndBytes(c.entities, c.what);
}

TEST(MeasuredArcs, PassingOverInInstancesMeasuresAndConvertsAsComputing) {
  // ARCS is summarised and passed over whole inside the box; NESTED holds an
  // INSERT, so each of its instances is expanded, its arcs carried one by one.
  const Groups arcs = joined({circle("0.0", "0.0", "5.0"), arc("10.0", "0.0", "3.0", "30", "200"),
                              circle("-0.0", "20.0", "2.0"), arc("0.0", "0.0", "-8.0", "270", "90"),
                              circle("0.0", "0.0", "1e38")});
  const Groups blocks = joined({modernBlock("ARCS", arcs),
                                modernBlock("NESTED", joined({arcs, modernInsert("ARCS", "5.0", "5.0", {"50", "45"})})),
                                modernBlock("SMALL", joined({circle("0.0", "0.0", "5.0"), arc("10.0", "0.0", "3.0", "30", "200"),
                                                             modernInsert("ARCS", "0.0", "0.0", {"41", "0.5", "42", "0.5"})})),
                                modernBlock("RING", {circle("0.0", "0.0", "5.0")})});
  const Groups box = line("-100.0", "-100.0", "100.0", "100.0");
  struct Case {
    const char* what;
    Groups entities;
  };
  const Case cases[] = {
      {"moved, inside and across", joined({box, modernInsert("SMALL", "0.0", "0.0", {}), modernInsert("SMALL", "90.0", "0.0", {}),
                                           modernInsert("SMALL", "-50.0", "-93.0", {}), modernInsert("SMALL", "20.0", "30.0", {})})},
      {"turned, scaled and mirrored",
       joined({box, modernInsert("SMALL", "10.0", "10.0", {"50", "30"}), modernInsert("SMALL", "80.0", "80.0", {"50", "137.5"}),
               modernInsert("SMALL", "0.0", "0.0", {"41", "3.0", "42", "3.0"}),
               modernInsert("SMALL", "0.0", "0.0", {"41", "-1.0", "42", "1.0", "50", "10"}),
               modernInsert("SMALL", "-85.0", "0.0", {"41", "2.0", "42", "-2.0"}),
               modernInsert("SMALL", "0.0", "0.0", {"41", "1e38", "42", "1e38"}),
               modernInsert("SMALL", "0.0", "0.0", {"41", "0.0", "42", "0.0"})})},
      // Turned by 45 degrees each corner of the circle's box is the one that
      // reaches furthest to one side, past an edge.
      {"turned to the edges", joined({box, modernInsert("RING", "0.0", "97.0", {"50", "45"}),
                                      modernInsert("RING", "0.0", "-97.0", {"50", "45"}),
                                      modernInsert("RING", "97.0", "0.0", {"50", "45"}),
                                      modernInsert("RING", "-97.0", "0.0", {"50", "45"})})},
      {"nested", joined({box, modernInsert("NESTED", "0.0", "0.0", {}), modernInsert("NESTED", "85.0", "-40.0", {"50", "200"}),
                         modernInsert("NESTED", "0.0", "0.0", {"41", "9.0", "42", "9.0"})})},
      {"the edge at -0 and 0", joined({line("0.0", "0.0", "100.0", "100.0"), modernInsert("SMALL", "-0.0", "50.0", {}),
                                       modernInsert("SMALL", "5.0", "5.0", {}), modernInsert("SMALL", "50.0", "50.0", {"41", "-1.0"})})},
      {"before any point", joined({modernInsert("SMALL", "0.0", "0.0", {}), modernInsert("SMALL", "1.0", "1.0", {}), box})},
  };
  for (const Case& c : cases) expectSameMeasureAndBytes(c.entities, c.what, blocks, true);
}

TEST(MeasuredArcs, PassingOverManyAtRandomMeasuresAsComputing) {
  std::mt19937 random(5);
  const auto number = [&](int below) {
    return std::to_string(static_cast<int>(random() % static_cast<uint32_t>(below)) - below / 2) + "." +
           std::to_string(random() % 10);
  };
  Groups entities;
  for (int i = 0; i < 300; ++i) {
    const Groups next = random() % 2 == 0 ? circle(number(400), number(400), number(60))
                                          : arc(number(400), number(400), number(60), number(720), number(720));
    entities.insert(entities.end(), next.begin(), next.end());
  }
  expectSameMeasureAndBytes(entities, "at random");
}

}  // namespace
}  // namespace tarnovex::test
