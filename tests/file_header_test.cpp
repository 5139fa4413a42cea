// The ORV file header, byte for byte, with its scale line and view line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/conversion_context.h"
#include "orv/file_header.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// The header values, area code and units flag go into the context before writeFileHeader runs,
// because it reads them there and writes at once to the sink whose bytes are returned.
std::string headerOf(const HeaderValues& header, int16_t areaCode, bool unitsFlag) {
  auto run = contextOn("");
  run->ctx.header = header;
  run->ctx.scale.areaCode = areaCode;
  run->ctx.run.unitsFlag = unitsFlag;
  writeFileHeader(run->ctx);
  return run->sink.bytes();
}

// The text of header line `n` (1-based), without its CR LF.
std::string headerLine(const std::string& orv, int n) {
  // Each pass steps over one CR LF, so for n = 3 the search starts after the empty second line.
  // The text must hold at least n line ends.
  size_t at = 0;
  for (int i = 1; i < n; ++i) at = orv.find("\r\n", at) + 2;
  return orv.substr(at, orv.find("\r\n", at) - at);
}

TEST(FileHeader, WholeHeaderByteForByte) {
  const std::string orv = headerOf(HeaderValues{}, 7, false);
  // Line 6 for an empty HEADER: the zero view direction looks straight down.
  EXPECT_EQ(orv, orvHeader("7,1,0", "0,0,0,0,3000,0,0,20,0,0,16384"));
  EXPECT_EQ(orv.size(), 498u);
  EXPECT_EQ(orv.substr(0, 36), "ORVA_V1.0_(C)_Tallisen.Corp. 3D\x1A\r\n\r\n");
  // The word table follows the CR LF of line 41 directly: 00 80, 60 times.
  std::string table;
  // The explicit length 2 keeps the zero byte, at which a plain C string would end. The 120 bytes
  // of the table and the 3 of "0" with its CR LF make the 123 compared.
  for (int i = 0; i < 60; ++i) table += std::string("\x00\x80", 2);
  EXPECT_EQ(orv.substr(orv.size() - 123), "0\r\n" + table);
}

TEST(FileHeader, ScaleLineNamesTheAreaAndUnits) {
  const char* const lines[8][2] = {
      {"0,200,0", "0,200,1"}, {"1,100,0", "1,100,1"}, {"2,50,0", "2,50,1"}, {"3,20,0", "3,20,1"},
      {"4,10,0", "4,10,1"},   {"5,5,0", "5,5,1"},     {"6,2,0", "6,2,1"},   {"7,1,0", "7,1,1"},
  };
  for (int16_t code = 0; code < 8; ++code) {
    for (int units = 0; units < 2; ++units) {
      SCOPED_TRACE(lines[code][units]);
      EXPECT_EQ(headerLine(headerOf(HeaderValues{}, code, units == 1), 3), lines[code][units]);
    }
  }
}

TEST(FileHeader, ViewLineWithTheEyePoint) {
  struct Case {
    const char* what;
    HeaderValues header;
    std::string line6;
  };
  auto view = [](float cx, float cy, float size, float dx, float dy, float dz) {
    HeaderValues h;
    h.viewCenterX = cx;
    h.viewCenterY = cy;
    h.viewSize = size;
    h.viewDirX = dx;
    h.viewDirY = dy;
    h.viewDirZ = dz;
    return h;
  };
  // The line gives centre x, view size, centre y, then the eye as x, height, y. The size doubles
  // as the centre's height, so "from above" has its eye at 50 + 3000 = 3050. Eye coordinates stop
  // at 12500 either way. Fractions are cut toward zero after the sum: -1.9 + 3000 gives 2998,
  // where cutting first would give 2999.
  const Case cases[] = {
      {"from above", view(100, 200, 50, 0, 0, 1), "100,50,200,100,3050,200,0,20,0,0,16384"},
      {"diagonal", view(0, 0, 0, 1, 1, 0), "0,0,0,2121,0,2121,0,20,0,0,16384"},
      {"eye clamped", view(12000, 0, 0, 1, 0, 0), "12000,0,0,12500,0,0,0,20,0,0,16384"},
      {"eye clamped below", view(-12000, 0, 0, -2, 0, 0), "-12000,0,0,-12500,0,0,0,20,0,0,16384"},
      {"negative truncated", view(-350.7f, 0, 0, 0, 0, 1), "-350,0,0,-350,3000,0,0,20,0,0,16384"},
      {"from below", view(0, 0, 0, 0, 0, -5), "0,0,0,0,-3000,0,0,20,0,0,16384"},
      {"zero direction", view(10, 20, 5, 0, 0, 0), "10,5,20,10,3005,20,0,20,0,0,16384"},
      {"direction length", view(0, 0, 0, 3, 0, 4), "0,0,0,1800,2400,0,0,20,0,0,16384"},
      {"fractions", view(1.9f, -1.9f, 0.5f, 0, 1, 0), "1,0,-1,1,0,2998,0,20,0,0,16384"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(headerLine(headerOf(c.header, 3, false), 6), c.line6);
  }
}

TEST(FileHeader, EyePointIsThreeThousandUnitsAlongTheViewDirection) {
  HeaderValues h;
  h.viewDirX = 1;
  h.viewDirY = 1;
  const EyePoint eye = eyePoint(h);
  // Compared exactly, before any cut to 2121: the expected value is computed in double and rounded
  // to float once.
  EXPECT_EQ(eye.x, static_cast<float>(3000.0 / std::sqrt(2.0)));
  EXPECT_EQ(eye.y, eye.x);
  EXPECT_EQ(eye.z, 0.0f);
}

}  // namespace
}  // namespace tarnovex::test
