// Group values as numbers: the decimal grammar, leading integers, scaled,
// limited and plain values.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/conversion_context.h"
#include "dxf/group_values.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(GroupValues, DecimalValueGrammar) {
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"100", 100.0},
      {"-2.5", -2.5},
      {"+7", 7.0},
      {"\t \t3.25", 3.25},
      {"1.5E2", 150.0},
      {"1.5e+2", 150.0},
      {"25e-1", 2.5},
      {"-.5", -0.5},
      {"5.", 5.0},
      {"12abc", 12.0},
      {"12.5.7", 12.5},
      {"1e", 1.0},       // an exponent without digits is not part of the number
      {"1e+", 1.0},
      {"2E5x", 200000.0},
      {"0.1", 0.1},      // correctly rounded
      {"2.2250738585072011e-308", 2.2250738585072009e-308},
      {"4.9e-324", 4.9406564584124654e-324},
      {"1e-400", 0.0},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"1e309", kInf},   // too large for a double
      {"-1e309", -kInf},
      {"1000000000000000000000000000000000000000e290", kInf},
      {"0.0000000000000000000000000000000000001e-290", 0.0},
      {"0e99999", 0.0},
      {"abc", 0.0},
      {"", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"e5", 0.0},
      {"0x1A", 0.0},     // no hexadecimal numbers
      {"inf", 0.0},      // no infinity or NaN words
      {"-infinity", 0.0},
      {"nan", 0.0},
      {"NAN(1)", 0.0},
      {"\n5", 0.0},      // only blanks and tabs are skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(decimalValue(c.text), c.value);
  }
}

// The entity reader takes a height written "0.0" as +0 without reading it;
// the unit factor then scales it as it scales any value read.
TEST(GroupValues, ThePlainZeroReadsAsPositiveZero) {
  GroupText zero;
  zero.assign("0.0");
  const double read = decimalValue(zero);
  EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(0.0));
  EXPECT_EQ(std::bit_cast<uint64_t>(decimalValue(zero.view())), std::bit_cast<uint64_t>(0.0));
}

TEST(GroupValues, LeadingIntegerSaturates) {
  struct Case {
    std::string text;
    int16_t value;
  };
  const Case cases[] = {
      {"62", 62},         {"-7", -7},         {"+3", 3},           {"\t 5", 5},
      {"7abc", 7},        {"3.9", 3},         {"abc", 0},          {"", 0},
      {"32767", 32767},   {"32768", 32767},   {"-32768", -32767},  {"99999999999999", 32767},
      {"-99999999999999", -32767},            {"000012", 12},      {"--5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(leadingInteger(c.text), c.value);
  }
}

TEST(GroupValues, ScaledValueUsesTheUnitFactor) {
  auto run = contextOn("");
  run->ctx.scale.unitFactor = 0.5f;
  EXPECT_EQ(scaledValue(run->ctx, "100"), 50.0);
  run->ctx.scale.unitFactor = 0.1f;
  // The single-precision factor takes part widened to double.
  EXPECT_EQ(scaledValue(run->ctx, "10"), 10.0 * static_cast<double>(0.1f));
}

TEST(GroupValues, LimitedAndPlainGroups) {
  struct Case {
    float unitFactor;
    std::string value;
    float limited;
    float plain;
  };
  const Case cases[] = {
      {0.5f, "100", 50.0f, 100.0f},
      {1.0f, "25000", 25000.0f, 25000.0f},
      {1.0f, "25000.001", 30000.0f, 25000.001f},
      {1.0f, "-25000", -25000.0f, -25000.0f},
      {1.0f, "-30000", 30000.0f, -30000.0f},
      {10.0f, "2600", 30000.0f, 2600.0f},
      {10.0f, "-2600", 30000.0f, -2600.0f},
      {1.0f, "1e309", 30000.0f, std::numeric_limits<float>::infinity()},
      {1.0f, "0.1", 0.1f, 0.1f},
      {1.0f, "abc", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    auto run = contextOn(dxfText({"10", c.value, "20", c.value}));
    run->ctx.scale.unitFactor = c.unitFactor;
    const NumberGroup limited = readLimitedGroup(run->ctx);
    EXPECT_EQ(limited.code, 10);
    EXPECT_EQ(limited.value, c.limited);
    const NumberGroup plain = readPlainGroup(run->ctx);
    EXPECT_EQ(plain.code, 20);
    EXPECT_EQ(plain.value, c.plain);
  }
}

}  // namespace
}  // namespace tarnovex::test
