// The drawing scale: the extents pre-scan, every branch of the area and unit
// factor choice, and the ORV coordinate operations.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "orv/coordinates.h"
#include "orv/drawing_scale.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// Checks how an area code and unit factor are picked for a drawing, and how coordinates are then
// rounded, truncated, range-checked and clamped, by running tables of inputs against expected
// values. The choice is first tried alone, with applyDrawingExtent on a bare DrawingScale. It is
// then tried through chooseDrawingScale, which has to find the extent itself in a DXF text that
// withExtents builds. Each of those cases starts from a fresh scale or context, because the call
// under test writes its result back into it. Factors and coordinates are compared exactly, without
// a tolerance.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One call of applyDrawingExtent. The first three values after the name go in; the last two are
// what the scale must hold afterwards.
struct ScaleCase {
  const char* what;
  int16_t areaCode;  // as given; 8 = automatic
  // 0.0 stands for no zoom, which is a different branch and not a factor of 0: with automatic
  // area, 3000 gives code 6 and 0.5 both for no zoom and for zoom 1.
  double zoom;
  float extent;
  int16_t chosenCode;
  // Must match to the last bit. Fitted factors are therefore written as a division in double that
  // is narrowed once, as in 2500.0 / 2499.0, and not as a rounded decimal.
  float unitFactor;
};

TEST(DrawingScale, ChoosesAreaAndUnitFactor) {
  const ScaleCase cases[] = {
      // Automatic, no zoom: below the limit of code 7 or above that of code 0
      // the drawing is fitted to 2500 units.
      {"auto 1000", 8, 0.0, 1000.0f, 7, 2.5f},
      {"auto 50", 8, 0.0, 50.0f, 7, 50.0f},
      {"auto 2499", 8, 0.0, 2499.0f, 7, static_cast<float>(2500.0 / 2499.0)},
      {"auto 600000", 8, 0.0, 600000.0f, 0, static_cast<float>(2500.0 / 600000.0)},
      // Between them the table decides, as with zoom 1.
      {"auto 2500", 8, 0.0, 2500.0f, 6, 0.5f},
      {"auto 3000", 8, 0.0, 3000.0f, 6, 0.5f},
      {"auto 4999", 8, 0.0, 4999.0f, 6, 0.5f},
      {"auto 5000", 8, 0.0, 5000.0f, 5, 0.2f},
      {"auto 12499", 8, 0.0, 12499.0f, 5, 0.2f},
      {"auto 12500", 8, 0.0, 12500.0f, 4, 0.1f},
      {"auto 49999", 8, 0.0, 49999.0f, 3, 0.05f},
      {"auto 50000", 8, 0.0, 50000.0f, 2, 0.02f},
      // The limits are computed from the single-precision factors: 2500 / 0.02f
      // lies just above 125000.
      {"auto 125000", 8, 0.0, 125000.0f, 2, 0.02f},
      {"auto 125001", 8, 0.0, 125001.0f, 1, 0.01f},
      {"auto 250000", 8, 0.0, 250000.0f, 1, 0.01f},
      {"auto 250001", 8, 0.0, 250001.0f, 0, 0.005f},
      {"auto 400000", 8, 0.0, 400000.0f, 0, 0.005f},
      {"auto 500000", 8, 0.0, 500000.0f, 0, 0.005f},
      // A zero extent keeps the table factor of the area in force.
      {"auto zero", 8, 0.0, 0.0f, 7, 1.0f},
      // Automatic with zoom: the zoomed extent picks the code, the factor is
      // the table factor times the zoom.
      {"auto zoom 2", 8, 2.0, 3000.0f, 5, 0.4f},
      {"auto zoom 0.5", 8, 0.5, 100000.0f, 2, 0.01f},
      {"auto zoom 2 far", 8, 2.0, 300000.0f, 0, 0.01f},
      {"auto zoom 3 small", 8, 3.0, 10.0f, 7, 3.0f},
      {"auto zoom zero extent", 8, 1.0, 0.0f, 7, 1.0f},
      {"auto zoom negative", 8, -1.0, 3000.0f, 7, -1.0f},
      // Given area without zoom: the table factor while the extent divided by
      // it lies within 100..10000, else the drawing is fitted to 2500 units.
      {"-A 7 m 50", 7, 0.0, 50.0f, 7, 50.0f},
      {"-A 7 m 100", 7, 0.0, 100.0f, 7, 1.0f},
      {"-A 7 m 5000", 7, 0.0, 5000.0f, 7, 1.0f},
      {"-A 7 m 10000", 7, 0.0, 10000.0f, 7, 1.0f},
      {"-A 7 m 10001", 7, 0.0, 10001.0f, 7, static_cast<float>(2500.0 / 10001.0)},
      {"-A 0 m 5000", 0, 0.0, 5000.0f, 0, 0.5f},
      {"-A 0 m 10", 0, 0.0, 10.0f, 0, 0.005f},
      {"-A 0 m 100000", 0, 0.0, 100000.0f, 0, 0.025f},
      {"-A 4 m 10", 4, 0.0, 10.0f, 4, 250.0f},  // q = 99.99999 is below 100
      {"-A 4 m 1000", 4, 0.0, 1000.0f, 4, 0.1f},
      {"-A 5 zero", 5, 0.0, 0.0f, 5, 0.2f},
      // Given area with zoom: the table factor times the zoom, whatever the extent.
      {"-A 3 -Z 0.5", 3, 0.5, 1.0e9f, 3, 0.025f},
      {"-A 7 -Z 3", 7, 3.0, 0.0f, 7, 3.0f},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    DrawingScale scale;
    scale.areaCode = c.areaCode;
    // The code in the scale is input and output: 8 goes in and the chosen code replaces it. For
    // "auto zoom 2" the zoomed extent is 3000 * 2 = 6000, which falls to code 5, and the factor is
    // 0.2 * 2 = 0.4. For "-A 0 m 5000" the quotient 5000 / 0.005 = 1000000 is above 10000, so the
    // factor becomes 2500 / 5000 = 0.5 while the code stays 0.
    applyDrawingExtent(scale, c.extent, c.zoom);
    EXPECT_EQ(scale.areaCode, c.chosenCode);
    EXPECT_EQ(scale.unitFactor, c.unitFactor);
  }
}

// Wraps the lines in a HEADER section followed by EOF. The lines must come in pairs, group code
// and then value; an odd count would make the closing "0" read as a value.
std::vector<std::string> withExtents(const std::vector<std::string>& variables) {
  std::vector<std::string> lines = {"0", "SECTION", "2", "HEADER"};
  lines.insert(lines.end(), variables.begin(), variables.end());
  lines.insert(lines.end(), {"0", "ENDSEC", "0", "EOF"});
  return lines;
}

// The larger side of the extents counts: 1000 by 500 gives 2500 / 1000 = 2.5. In "min twice" the
// second $EXTMIN widens the range instead of replacing the first, so 0 and 3000 give an extent of
// 3000, hence code 6 and 0.5, although no $EXTMAX is there.
TEST(DrawingScale, PreScanFindsTheExtentsAnywhere) {
  struct Case {
    const char* what;
    std::vector<std::string> variables;
    int16_t chosenCode;
    float unitFactor;
  };
  const Case cases[] = {
      {"min then max", {"9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMAX", "10", "1000", "20", "500"},
       7, 2.5f},
      {"max then min", {"9", "$EXTMAX", "10", "1000", "20", "500", "9", "$EXTMIN", "10", "0", "20", "0"},
       7, 2.5f},
      {"20 before 10", {"9", "$EXTMIN", "20", "0", "10", "0", "9", "$EXTMAX", "20", "500", "10", "1000"},
       7, 2.5f},
      {"negative first", {"9", "$EXTMIN", "10", "-3000", "20", "0", "9", "$EXTMAX", "10", "100", "20", "100"},
       6, 0.5f},
      {"any group code", {"1", "$EXTMIN", "10", "0", "20", "0", "999", "$EXTMAX", "10", "1000", "20", "0"},
       7, 2.5f},
      {"spaces dropped", {"9", " $EXTMIN ", "10", "0", "20", "0", "9", "$EXT MAX", "10", "1 000", "20", "0"},
       7, 2.5f},
      {"min twice", {"9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMIN", "10", "3000", "20", "0"},
       6, 0.5f},
      {"no unit factor applied", {"9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMAX", "10", "2e3", "20", "0"},
       7, 1.25f},
      {"zero extent", {"9", "$EXTMIN", "10", "0", "20", "0", "9", "$EXTMAX", "10", "0", "20", "0"},
       7, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = contextOn(dxfText(withExtents(c.variables)));
    chooseDrawingScale(run->ctx, 0.0);
    EXPECT_EQ(run->ctx.scale.areaCode, c.chosenCode);
    EXPECT_EQ(run->ctx.scale.unitFactor, c.unitFactor);
    // The conversion proper reads the same input after the pre-scan, so the scan has to leave it
    // at the first byte.
    EXPECT_EQ(inputPosition(run->ctx), 0);  // rewound
  }
}

// Two kinds of failure are kept apart. Extents that are not found give InputReadFailed, with one
// text for both variables even when $EXTMIN alone is present. A variable followed by a wrong group
// code gives BadStructure and names that variable and the code. Names match in capitals only, so
// "$extmin" counts as missing.
TEST(DrawingScale, PreScanFailures) {
  struct Case {
    const char* what;
    std::vector<std::string> variables;
    ErrorCode code;
    std::string cause;
  };
  const std::string missing =
      "the drawing has no extents: $EXTMIN and $EXTMAX are missing from its HEADER section";
  const Case cases[] = {
      {"none", {"9", "$VIEWCTR", "10", "0", "20", "0"}, ErrorCode::InputReadFailed, missing},
      {"only min", {"9", "$EXTMIN", "10", "0", "20", "0"}, ErrorCode::InputReadFailed, missing},
      {"small letters", {"9", "$extmin", "10", "0", "20", "0", "9", "$extmax", "10", "9", "20", "9"},
       ErrorCode::InputReadFailed, missing},
      {"code 30", {"9", "$EXTMIN", "10", "0", "30", "0"}, ErrorCode::BadStructure,
       "$EXTMIN is followed by a group with code 30 instead of 10 or 20"},
      {"code 9", {"9", "$EXTMAX", "9", "$EXTMIN"}, ErrorCode::BadStructure,
       "$EXTMAX is followed by a group with code 9 instead of 10 or 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = contextOn(dxfText(withExtents(c.variables)));
    const auto failure = fatalReport([&] { chooseDrawingScale(run->ctx, 0.0); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, c.code);
    EXPECT_EQ(failure->cause, c.cause);
  }
}

// Halves go away from zero (2.5 to 3, -2.5 to -3). Results stop at 32767 and -32767, so -32768 is
// never produced although an int16_t could hold it. NaN becomes 0.
TEST(Coordinates, RoundCoordinate) {
  const std::pair<double, int16_t> cases[] = {
      {2.5, 3},          {-2.5, -3},        {0.49, 0},        {-0.49, 0},      {-0.5, -1},
      {0.5, 1},          {0.0, 0},          {12499.5, 12500}, {40000.0, 32767}, {-40000.0, -32767},
      {32766.4, 32766},  {32766.5, 32767},  {-32768.0, -32767}, {kInf, 32767},  {-kInf, -32767},
      {kNaN, 0},
  };
  for (const auto& [v, expected] : cases) {
    SCOPED_TRACE(v);
    EXPECT_EQ(roundCoordinate(v), expected);
  }
}

// The fraction is dropped towards zero, so -3.9 gives -3 where rounding would give -4. The limits
// are the same symmetric ones as for rounding, infinities included, and NaN of either sign becomes
// 0.
TEST(Coordinates, TruncateToInt16) {
  const std::pair<double, int16_t> cases[] = {
      {3.9, 3},     {-3.9, -3},      {0.999, 0},       {32767.9, 32767}, {-32768.0, -32767},
      {1e10, 32767}, {-1e10, -32767}, {kInf, 32767},   {-kInf, -32767},  {kNaN, 0},
      {32767.0, 32767}, {-32767.0, -32767}, {32766.99, 32766}, {-32766.99, -32766}, {-0.0, 0},
      {-kNaN, 0},
  };
  for (const auto& [v, expected] : cases) {
    SCOPED_TRACE(v);
    EXPECT_EQ(truncateToInt16(v), expected);
  }
}

// Both operations share the limit of 12500, and the limit itself is still in range. NaN counts as
// out of range.
TEST(Coordinates, RangeAndClamp) {
  const std::pair<double, int16_t> inRange[] = {
      {12500.0, 1}, {-12500.0, 1}, {0.0, 1}, {12500.001, 0}, {-12500.001, 0}, {kInf, 0}, {kNaN, 0},
  };
  for (const auto& [v, expected] : inRange) {
    SCOPED_TRACE(v);
    EXPECT_EQ(inCoordinateRange(v), expected);
  }
  const std::pair<float, float> clamped[] = {
      {12500.0f, 12500.0f}, {12500.5f, 12500.0f},  {30000.0f, 12500.0f}, {-12500.5f, -12500.0f},
      {-1e30f, -12500.0f},  {-350.7f, -350.7f},    {0.0f, 0.0f},
  };
  for (const auto& [v, expected] : clamped) {
    SCOPED_TRACE(v);
    // clampCoordinate changes its argument in place, and the bound case is const, so it needs a
    // copy.
    float value = v;
    clampCoordinate(value);
    EXPECT_EQ(value, expected);
  }
}

// The expected index is that of the corner whose x lies between the other two: for 5, 9, 7 it is
// 2, the corner at 7. When the first two x values are equal after rounding, the y values of all
// three corners are ranked instead: for 1, 3, 2 the middle one is again index 2, and for 3, 1, 9
// it is index 0. With all corners equal the answer is 1.
TEST(Coordinates, MedianCornerIndex) {
  struct Case {
    float xs[3];
    float ys[3];
    int16_t median;
  };
  const Case cases[] = {
      {{5, 9, 7}, {0, 0, 0}, 2},
      {{9, 5, 7}, {0, 0, 0}, 2},
      {{5, 9, 10}, {0, 0, 0}, 1},
      {{5, 9, 1}, {0, 0, 0}, 0},
      {{9, 5, 1}, {0, 0, 0}, 1},
      {{9, 5, 10}, {0, 0, 0}, 0},
      {{4, 4, 0}, {1, 3, 2}, 2},   // equal x: the y values decide
      {{4, 4, 0}, {3, 1, 9}, 0},
      {{4.4f, 3.6f, 0}, {1, 3, 2}, 2},  // equal after rounding
      {{5, 5, 5}, {7, 7, 7}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.xs) + testing::PrintToString(c.ys));
    EXPECT_EQ(medianCornerIndex(c.xs, c.ys), c.median);
  }
}

}  // namespace
}  // namespace tarnovex::test
