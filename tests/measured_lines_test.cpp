// While a drawing without extents is measured, a flat LINE of the drawing
// itself whose ends lie strictly inside the box measured so far is not handed
// on. The box (every bit, -0 and 0 included) and the conversion on it are
// those of handing every line on: lines inside, across and touching the
// box's edges, at -0, sloped, thick, on tilted planes, in chains, with huge
// values, and many at random.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "tests/measuring_fixture.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

Groups line(const std::string& x0, const std::string& y0, const std::string& x1,
            const std::string& y1, const Groups& more = {}, const std::string& z1 = "0.0") {
  return modernEntity("LINE", "0", "AcDbLine",
                      joined({{"10", x0, "20", y0, "30", "0.0", "11", x1, "21", y1, "31", z1}, more}));
}

void expectSameMeasureAndBytes(const Groups& entities, const std::string& what, const Groups& blocks = {}) {
  expectSameWithSwitchOnAndOff(lfText(modernDrawing(entities, {{"0", 7}}, blocks, 0.0)),
                               {&MeasureSetup::passOverLines, &RunSetup::passOverLines}, what);
}

TEST(MeasuredLines, PassingOverMeasuresAndConvertsAsHandingOn) {
  struct Case {
    const char* what;
    Groups entities;
  };
  const Groups box = line("-100.0", "-100.0", "100.0", "100.0");
  const Case cases[] = {
      {"inside", joined({box, line("0.0", "0.0", "10.0", "20.0"), line("-50.0", "60.0", "70.0", "-80.0")})},
      {"in chains", joined({box, line("0.0", "0.0", "10.0", "0.0"), line("10.0", "0.0", "10.0", "10.0"),
                            line("10.0", "10.0", "150.0", "10.0"), line("150.0", "10.0", "0.0", "0.0"),
                            line("0.0", "0.0", "0.0", "-20.0")})},
      {"across, beyond and touching", joined({box, line("0.0", "0.0", "120.0", "0.0"), line("-130.0", "5.0", "0.0", "5.0"),
                                              line("0.0", "0.0", "0.0", "100.0"), line("-100.0", "5.0", "5.0", "5.0"),
                                              line("200.0", "200.0", "300.0", "300.0")})},
      {"the edge at -0 and 0", joined({line("0.0", "0.0", "100.0", "100.0"), line("-0.0", "5.0", "5.0", "5.0"),
                                       line("5.0", "-0.0", "5.0", "5.0"), line("1.0", "1.0", "2.0", "2.0"),
                                       line("0.0", "50.0", "50.0", "50.0")})},
      {"sloped, thick and on tilted planes",
       joined({box, line("0.0", "0.0", "10.0", "10.0", {}, "5.0"),
               line("0.0", "0.0", "10.0", "10.0", {"39", "4.0"}),
               line("0.0", "0.0", "10.0", "10.0", {"39", "4.0", "210", "0.0", "220", "1.0", "230", "1.0"}),
               line("0.0", "0.0", "10.0", "10.0", {"39", "250.0", "210", "1.0", "220", "0.0", "230", "1.0"}),
               line("0.0", "0.0", "10.0", "10.0", {"210", "0.0", "220", "0.0", "230", "-1.0"}),
               line("1.0", "2.0", "3.0", "4.0", {"38", "7.0"}, "9.0")})},
      {"huge and tiny values", joined({box, line("0.0", "0.0", "1e39", "0.0"), line("1e-40", "-1e-40", "1.0", "1.0"),
                                       line("-1e38", "0.0", "0.0", "0.0"), line("0.0", "0.0", "0.0", "0.0")})},
      {"before any point", joined({line("0.0", "0.0", "1.0", "1.0"), line("0.5", "0.5", "0.6", "0.6"), box})},
  };
  for (const Case& c : cases) expectSameMeasureAndBytes(c.entities, c.what);

  // Lines of block instances are placed by the instance: those reaching past
  // the edge from inside the block's own coordinates.
  const Groups block = modernBlock("B", joined({line("0.0", "0.0", "10.0", "10.0"), line("10.0", "10.0", "20.0", "0.0")}));
  expectSameMeasureAndBytes(joined({box, modernInsert("B", "95.0", "0.0", {}), modernInsert("B", "0.0", "-105.0", {"50", "30"}),
                                    modernInsert("B", "0.0", "0.0", {"41", "12.0", "42", "12.0"})}),
                            "in block instances", block);
}

TEST(MeasuredLines, PassingOverManyAtRandomMeasuresAsHandingOn) {
  std::mt19937 random(17);
  const auto number = [&](int below) {
    return std::to_string(static_cast<int>(random() % static_cast<uint32_t>(below)) - below / 2) + "." +
           std::to_string(random() % 10);
  };
  Groups entities;
  std::string x = "0.0";
  std::string y = "0.0";
  for (int i = 0; i < 400; ++i) {
    // Half of them start where the one before ended.
    if (random() % 2 == 0) {
      x = number(400);
      y = number(400);
    }
    const std::string toX = number(400);
    const std::string toY = number(400);
    const Groups next = line(x, y, toX, toY);
    entities.insert(entities.end(), next.begin(), next.end());
    x = toX;
    y = toY;
  }
  expectSameMeasureAndBytes(entities, "at random");
}

}  // namespace
}  // namespace tarnovex::test
