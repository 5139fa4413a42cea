/*
 * Makes ORV bytes for tests in two independent ways: by decoding hex text, and by converting a DXF
 * text that has a HEADER section but no entities.
 */
#include "tests/orv_file_fixture.h"

#include <charconv>

#include "tests/conversion_fixture.h"

namespace tarnovex::test {

std::string hexBytes(std::string_view hex) {
  std::string bytes;
  std::string digits;
  for (const char c : hex) {
    if (c == ' ' || c == '\n') continue;
    digits += c;
    // Digits pair up even across a space, and an unpaired last digit is dropped: "0A 1" gives the
    // single byte 0x0A.
    if (digits.size() == 2) {
      unsigned value = 0;
      std::from_chars(digits.data(), digits.data() + 2, value, 16);
      bytes += static_cast<char>(value);
      digits.clear();
    }
  }
  return bytes;
}

std::string converterHeader(const std::vector<std::string>& headerGroups) {
  std::vector<std::string> lines = {"0",  "SECTION", "2",  "HEADER",  "9",  "$EXTMIN",
                                    "10", "0",       "20", "0",       "9",  "$EXTMAX",
                                    "10", "2500",    "20", "2500"};
  // The caller's groups must come before ENDSEC to belong to the HEADER section.
  lines.insert(lines.end(), headerGroups.begin(), headerGroups.end());
  lines.insert(lines.end(), {"0", "ENDSEC", "0", "EOF"});
  return convertText(dxfText(lines)).orv;
}

}  // namespace tarnovex::test
