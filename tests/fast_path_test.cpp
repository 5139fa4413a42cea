// The fast ways of reading code lines and plain decimals give exactly what
// the general ways give.

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>

#include "dxf/group_values.h"
#include "dxf/line_reader.h"

namespace tarnovex {
namespace {

TEST(FastPaths, CodeLinesReadAsTheirLeadingInteger) {
  const std::string lines[] = {
      "  0",  " 10", "100", "0",    "-1",    "- 5",   "1 0",   "  -  42", "99999", "-99999",
      "\t8",  "8a",  "--5", "+5",   "",      "  ",    "0x10",  "12\r3",   "3\n4",  "7 ",
      std::string(45, '0') + "5", std::string(50, '0') + "5", std::string("4\0" "2", 3),
      "-" + std::string(44, '9')};
  for (const std::string& line : lines) {
    SCOPED_TRACE(testing::Message() << '"' << line << '"');
    const std::string bytes = line + "\r\n" + "next\r\n";
    MemorySource fastSource(bytes);
    MemorySource slowSource(bytes);
    LineReader fast;
    LineReader slow;
    fast.attach(&fastSource);
    slow.attach(&slowSource);
    GroupText scratch;
    GroupText text;
    slow.readLine(text, false);  // fills the page, so the next read may take the fast path
    slow.seek(0);
    fast.readLine(scratch, false);
    fast.seek(0);
    const int16_t code = fast.readCodeLine(scratch, false);
    slow.readLine(text, false);
    EXPECT_EQ(code, leadingInteger(text.view()));
    EXPECT_EQ(fast.position(), slow.position());
  }
}

TEST(FastPaths, PlainDecimalsAreCorrectlyRounded) {
  std::mt19937_64 random(7);
  for (int n = 0; n < 200000; ++n) {
    const int digits = 1 + static_cast<int>(random() % 15);
    const int point = static_cast<int>(random() % static_cast<uint64_t>(digits + 1));
    std::string text;
    for (int i = 0; i < digits; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    double expected = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    const double got = decimalValue(text);
    ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
  }
}

}  // namespace
}  // namespace tarnovex
