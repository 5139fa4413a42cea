// The fast ways of reading code lines and plain decimals give exactly what
// the general ways give.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dxf/byte_source.h"
#include "dxf/group_values.h"
#include "dxf/line_reader.h"
#include "entities/polyline_straight_segments.h"
#include "orv/coordinates.h"
#include "orv/drawing_extents.h"
#include "orv/drawing_origin.h"
#include "orv/output_sink.h"

namespace tarnovex {
namespace {

// Two readers of the same bytes: `fast` with its page filled already, so that
// its next read may take the fast way, `slow` fresh, so that it takes the
// general way.
struct ReaderPair {
  MemorySource fastSource;
  MemorySource slowSource;
  LineReader fast;
  LineReader slow;
  ReaderPair(const std::string& bytes, bool lfEndsLine) : fastSource(bytes), slowSource(bytes) {
    fast.attach(&fastSource);
    slow.attach(&slowSource);
    GroupText scratch;
    fast.readLine(scratch, lfEndsLine);  // fills the page
    fast.seek(0);
  }
};

TEST(FastPaths, CodeLinesReadAsTheirLeadingInteger) {
  const std::string lines[] = {
      "  0",  " 10", "100", "0",    "-1",    "- 5",   "1 0",   "  -  42", "99999", "-99999",
      "\t8",  "8a",  "--5", "+5",   "",      "  ",    "0x10",  "12\r3",   "3\n4",  "7 ",
      std::string(45, '0') + "5", std::string(50, '0') + "5", std::string("4\0" "2", 3),
      "-" + std::string(44, '9')};
  for (const std::string& line : lines) {
    SCOPED_TRACE(testing::Message() << '"' << line << '"');
    const std::string bytes = line + "\r\n" + "next\r\n";
    ReaderPair r(bytes, false);
    GroupText scratch;
    GroupText text;
    const int16_t code = r.fast.readCodeLine(scratch, false);
    r.slow.readLine(text, false);
    EXPECT_EQ(code, leadingInteger(text.view()));
    EXPECT_EQ(r.fast.position(), r.slow.position());
  }
}

// The lines a value line may be: a reader whose page is filled already takes
// the fast way, a fresh one the general way; both give the same text, the
// same bytes consumed and the same facts, in either line-end rule.
TEST(FastPaths, ValueLinesReadAsTheGeneralWayReadsThem) {
  using namespace std::string_literals;
  const std::string lines[] = {
      "", "0", "0.0", "-1234.5678", "LINE", "AcDbEntity", "abcdefg", "abcdefgh", "abcdefghi",
      "abcdefghijklmno", "abcdefghijklmnop", "abcdefghijklmnopq", " 12 34 ", "a\tb", "\t",
      "1e5\r", "12\r3", "ab\r \n", "ab\rcd\r", "\n", "x\ny", "abcdefgh\nij", "\xC3\xA9t\xC3\xA9",
      "\x7F\x80\xFF", std::string(45, 'a'), std::string(46, 'a'), std::string(47, 'a'),
      std::string(48, 'a'), std::string(60, 'b'), std::string(40, 'c') + " " + std::string(10, 'd'),
      "ab\0cd"s, "abcdefghij\0k"s, "\0"s, std::string(38, 'e') + "\r"};
  for (const bool lfEndsLine : {false, true}) {
    for (const std::string& line : lines) {
      for (const char* ending : {"\r\n", "\n"}) {
        SCOPED_TRACE(testing::Message() << '"' << line << "\" ending " << (ending[0] == '\r' ? "CR LF" : "LF")
                                        << (lfEndsLine ? ", LF ends lines" : ""));
        const std::string bytes = line + ending + "next value line\r\n" + std::string(20, 'z') + "\r\n";
        ReaderPair r(bytes, lfEndsLine);
        GroupText fastText;
        GroupText slowText;
        const int64_t fastBytes = r.fast.readLine(fastText, lfEndsLine);
        const int64_t slowBytes = r.slow.readLine(slowText, lfEndsLine);
        EXPECT_EQ(fastText.view(), slowText.view());
        EXPECT_EQ(fastBytes, slowBytes);
        EXPECT_EQ(r.fast.position(), r.slow.position());
        EXPECT_EQ(r.fast.sawBareLf(), r.slow.sawBareLf());
        EXPECT_EQ(r.fast.anyLineEnded(), r.slow.anyLineEnded());
      }
    }
  }
}

TEST(FastPaths, CodeLinesWithLfEndsReadAsTheirLeadingInteger) {
  const std::string lines[] = {"  0", " 10", "100", "999", "-1", "1 0", "", "  ", "8a", "12\r3"};
  for (const std::string& line : lines) {
    for (const char* ending : {"\n", "\r\n"}) {
      SCOPED_TRACE(testing::Message() << '"' << line << '"' << (ending[0] == '\r' ? " CR LF" : " LF"));
      const std::string bytes = line + ending + "next\n";
      ReaderPair r(bytes, true);
      GroupText scratch;
      GroupText text;
      const int16_t code = r.fast.readCodeLine(scratch, true);
      r.slow.readLine(text, true);
      EXPECT_EQ(code, leadingInteger(text.view()));
      EXPECT_EQ(r.fast.position(), r.slow.position());
      EXPECT_EQ(r.fast.sawBareLf(), r.slow.sawBareLf());
    }
  }
}

// The edge writer's range test and rounding of floats give what the double
// ones give, wherever the range test lets a value through.
TEST(FastPaths, FloatRangeTestAndRoundingAsTheGeneralOnes) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float denormal = std::numeric_limits<float>::denorm_min();
  const float cases[] = {0.0f, -0.0f, denormal, -denormal, 1e-30f, 0.49999997f, 0.5f, -0.5f,
                         0.50000006f, 1.5f, 2.5f, -2.5f, 12499.5f, -12499.5f, 12500.0f, -12500.0f,
                         std::nextafter(12500.0f, inf), std::nextafter(-12500.0f, -inf), 12500.5f,
                         24999.5f, -24999.5f, 25000.0f, 32767.0f, 40000.0f, 1e30f, -1e30f, inf,
                         -inf, nan, -nan, 3.4028235e38f, 8388607.5f};
  for (const float v : cases) {
    SCOPED_TRACE(testing::Message() << v);
    EXPECT_EQ(inCoordinateRangeFloat(v), inCoordinateRange(v) == 1);
    if (std::fabs(v) <= 2 * kCoordinateLimit) {
      EXPECT_EQ(roundInCoordinateRange(v), roundCoordinate(v));
    }
  }
  std::mt19937 random(3);
  std::uniform_real_distribution<float> spread(-25000.0f, 25000.0f);
  for (int n = 0; n < 100000; ++n) {
    const float v = spread(random);
    ASSERT_EQ(inCoordinateRangeFloat(v), inCoordinateRange(v) == 1) << v;
    ASSERT_EQ(roundInCoordinateRange(v), roundCoordinate(v)) << v;
  }
}

// The measured box takes the bits fmin and fmax would give, signed zeros
// included, whatever the order of the points.
TEST(FastPaths, MeasuredBoxAsFminAndFmax) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float denormal = std::numeric_limits<float>::denorm_min();
  const float values[] = {0.0f,  -0.0f, denormal, -denormal, 1.0f, -1.0f, 3.4e38f, -3.4e38f,
                          inf,   -inf,  nan,      12500.0f,  -0.0f, 0.0f, 1e-30f, -1e-30f};
  std::mt19937 random(13);
  for (int n = 0; n < 20000; ++n) {
    ExtentBox box;
    float minX = inf, maxX = -inf, minY = inf, maxY = -inf;
    const int count = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i) {
      const float x = values[random() % std::size(values)];
      const float y = values[random() % std::size(values)];
      box.take(x, y);
      if (std::isfinite(x)) {
        minX = std::fmin(minX, x);
        maxX = std::fmax(maxX, x);
      }
      if (std::isfinite(y)) {
        minY = std::fmin(minY, y);
        maxY = std::fmax(maxY, y);
      }
    }
    ASSERT_EQ(std::bit_cast<uint32_t>(box.minX), std::bit_cast<uint32_t>(minX));
    ASSERT_EQ(std::bit_cast<uint32_t>(box.maxX), std::bit_cast<uint32_t>(maxX));
    ASSERT_EQ(std::bit_cast<uint32_t>(box.minY), std::bit_cast<uint32_t>(minY));
    ASSERT_EQ(std::bit_cast<uint32_t>(box.maxY), std::bit_cast<uint32_t>(maxY));
  }
}

// The scan of the bytes after the look's first part finds every '$' the line
// reader could read as the start of $EXTMIN or $EXTMAX (spaces dropped), also
// across the blocks it reads, and only those.
TEST(FastPaths, BytesThatMayNameTheExtents) {
  const struct {
    const char* bytes;
    bool mayName;
  } cases[] = {
      {"", false},           {"$EXTMIN\n", true},  {"$ E X  T M", true},   {"$$EXTMAX", true},
      {"$EXTRA $EXT\nM", false}, {"EXTMIN", false}, {"$\rEXTMIN", false}, {"$EXT$EXTM", true},
  };
  for (const auto& c : cases) {
    // The '$' first in the text, and the last byte of the scan's first block
    // or a few before it.
    for (const size_t before : {size_t{0}, size_t{65535}, size_t{65533}, size_t{65540}}) {
      SCOPED_TRACE(std::string(c.bytes) + " after " + std::to_string(before) + " bytes");
      MemorySource source("ABC" + std::string(before, 'x') + c.bytes + "\n0\nEOF\n");
      EXPECT_EQ(mayNameExtents(source, 3), c.mayName);
      EXPECT_FALSE(mayNameExtents(source, static_cast<int64_t>(3 + before + std::strlen(c.bytes))));
    }
  }
}

// Cut in pieces anywhere (the look goes in pieces on the run's threads), the
// bytes may name the extents in some piece exactly when they may as a whole:
// each piece looks at the '$'s before its end and reads on past it.
TEST(FastPaths, BytesThatMayNameTheExtentsInPieces) {
  const std::string texts[] = {"$EXTMIN\n", "$ E X  T M", "$$EXTMAX", "$EXTRA $EXT\nM",
                               "x$EXT$EXTM", "$E$", "$\rEXTMIN", "EXTM$"};
  for (const std::string& text : texts) {
    for (const size_t before : {size_t{0}, size_t{65533}}) {
      const std::string bytes = std::string(before, 'x') + text + "\n0\nEOF\n";
      MemorySource source(bytes);
      const bool whole = mayNameExtents(source, 0);
      const int64_t size = static_cast<int64_t>(bytes.size());
      for (int64_t cut = 0; cut <= size; cut += cut < static_cast<int64_t>(before) ? 4096 : 1) {
        SCOPED_TRACE(text + " cut at " + std::to_string(cut));
        EXPECT_EQ(mayNameExtents(source, 0, cut) || mayNameExtents(source, cut), whole);
        // A piece looks at no '$' from its end on.
        EXPECT_FALSE(mayNameExtents(source, cut, cut));
      }
    }
  }
}

// Two boxes merged hold the bits of one box that took the points of both in
// their order: a measuring pass in parts merges its parts' boxes so.
TEST(FastPaths, MergedBoxesAsOneBox) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 3.4e38f, -3.4e38f, inf, -inf, nan, 2.5f, -2.5f};
  std::mt19937 random(17);
  const auto bits = [](const ExtentBox& b) {
    return std::array<uint32_t, 5>{std::bit_cast<uint32_t>(b.minX), std::bit_cast<uint32_t>(b.minY),
                                   std::bit_cast<uint32_t>(b.maxX), std::bit_cast<uint32_t>(b.maxY),
                                   std::bit_cast<uint32_t>(b.maxHeight)};
  };
  for (int n = 0; n < 20000; ++n) {
    ExtentBox whole;
    ExtentBox parts[3];
    for (ExtentBox& part : parts) {
      const int count = static_cast<int>(random() % 4);  // empty now and then
      for (int i = 0; i < count; ++i) {
        const float x = values[random() % std::size(values)];
        const float y = values[random() % std::size(values)];
        const float z = values[random() % std::size(values)];
        whole.take(x, y);
        whole.takeHeight(z);
        part.take(x, y);
        part.takeHeight(z);
      }
    }
    ExtentBox merged = parts[0];
    merged.merge(parts[1]);
    merged.merge(parts[2]);
    ASSERT_EQ(bits(merged), bits(whole));
  }
}

// Bytes appended straight into the file sink's buffer reach the file in
// order, with every write, rewrite of the last byte and count as before.
TEST(FastPaths, AppendedBytesReachTheFileAsWrittenOnes) {
  char name[] = "/tmp/tarnovex-append-XXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  std::string expected;
  {
    FileSink sink;
    ASSERT_TRUE(sink.create(name));
    std::mt19937 random(5);
    for (int n = 0; n < 40000; ++n) {
      const size_t size = 1 + random() % 48;
      std::string bytes;
      for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(random());
      const int how = static_cast<int>(random() % 8);
      if (how == 0) {
        ASSERT_EQ(sink.write(bytes.data(), bytes.size()), bytes.size());
      } else {
        ASSERT_EQ(sink.append(bytes.data(), bytes.size()), bytes.size());
      }
      expected += bytes;
      if (how == 1) {
        ASSERT_TRUE(sink.rewriteLast('\x06'));
        expected.back() = '\x06';
      }
      if (how == 2 && random() % 64 == 0) {
        ASSERT_TRUE(sink.flush());
      }
      ASSERT_EQ(sink.size(), static_cast<int64_t>(expected.size()));
    }
    ASSERT_TRUE(sink.close());
  }
  std::ifstream in(name, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(name);
  EXPECT_TRUE(written == expected);
}

// A group's text read eight digits at a time gives the bits of its view read
// the general way, whatever the bytes kept after its end.
TEST(FastPaths, GroupTextDecimalsAsTheirViews) {
  const std::string table[] = {
      "0", "-0", "+0", "0.0", "-0.0", "5.", ".5", "-.5", ".", "-", "+", "", "12345678",
      "123456789", "1234567.8", "12345678.1234567", "12345678.12345678", "123456789012345",
      "1234567890123456", "0.000000000000001", "99999999.9999999", "1e5", "1.5E-3", "12abc",
      "1.2.3", "\t7", "7\t", "--1", "-1234.5678", "4999.9999", "0.0174532", "1e400", "-1e400",
      "1e-400", "00000000000000000001", "9007199254740993", "1.7976931348623157e308", "4.9e-324",
      "1/2", "1:2", "1;", "1@", "9`", "1 2", "\x80" "1", "1\xB9", "1.:", "1./", "1:.5",
      "/.5", "1.\x80", "-1.\xB9", "1234./", "12.\x39", std::string(46, '9'),
      std::string(40, '1') + ".5", "0." + std::string(44, '3')};
  std::mt19937_64 random(9);
  const char alphabet[] = "0123456789012345678901234567890123456789..-+eE \t:/x";
  std::vector<std::string> texts(std::begin(table), std::end(table));
  for (int n = 0; n < 200000; ++n) {
    const size_t length = random() % 20;
    std::string text;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % (sizeof alphabet - 1)];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    for (const char junk : {'\0', '7', '.'}) {
      GroupText group;
      std::memset(group.bytes, junk, sizeof group.bytes);
      group.assign(text);
      const double got = decimalValue(group);
      const double expected = decimalValue(group.view());
      ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << '"' << text << '"';
    }
  }
}

// The shapes most group numbers have (digits, a point and four digits;
// digits alone), taken apart from the rest, give the bits std::from_chars
// gives, and so does every text near them that must go the general way.
TEST(FastPaths, GroupTextDecimalsAsFromChars) {
  std::vector<std::string> texts = {
      "0", "-0", "+0", "7", "+7", "-7", "12345678", "-12345678", "123456789", "00000012",
      "0.0000", "-0.0000", "+0.0000", "1.2345", "-4063.1448", "1570.9559", "00001.0000",
      "12345678.1234", "-12345678.1234", "123456789.1234", "99999999.9999", ".1234", "-.1234",
      "1234.", "1234.5678\t", "1234\t", "12\t.3456", "12.3\t56", "1.e+12", "-5.e-10", "1.2345e3",
      "1234.5e10", "1e5", "-1E-5", "12.3.4567", "1-2.3456", "--1.2345", "+-1.2345", "1.23456",
      "1.234", "123456789012345", "1234567890123456", "12345678901.2345", "0.000000000000001",
      "1234567.89012345", "9007199254740993", "4.9e-324", std::string(46, '9'),
      "0." + std::string(44, '3'), std::string(41, '1') + ".2345", "0.0", "-0.0", "+0.0",
      "1.5", "-9.9", "12345678.9", "-12345678.9", "123456789.9", "00000000.0", ".0", "-.0",
      "0.", "1.2.3", "1..5", "1.5.", "1.\t", "12.x", "12:.5", "1.9e", "1e.5", "1234.5678",
      "-9999.9999", "0000.0000", "1:34.5678", "12/4.5678", "12345.678:"};
  std::mt19937_64 random(11);
  for (int n = 0; n < 100000; ++n) {
    std::string text = random() % 3 == 0 ? "-" : random() % 8 == 0 ? "+" : "";
    const size_t whole = random() % 11;
    for (size_t i = 0; i < whole; ++i) text += static_cast<char>('0' + random() % 10);
    if (random() % 4 != 0) {
      text += '.';
      const size_t fraction = random() % 4 == 0 ? random() % 7 : 4;
      for (size_t i = 0; i < fraction; ++i) text += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const bool negative = !text.empty() && text[0] == '-';
    const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    double expected = 0.0;
    const auto [end, ec] =
        std::from_chars(text.data() + start, text.data() + text.size(), expected);
    // Texts from_chars does not take ("", "-", "--1", "1-2.3456" ...) are
    // compared with the general way elsewhere.
    if (ec != std::errc() || (start < text.size() && text[start] == '-')) continue;
    if (negative) expected = -expected;
    for (const char junk : {'\0', '5', '.'}) {
      GroupText group;
      std::memset(group.bytes, junk, sizeof group.bytes);
      group.assign(text);
      const double got = decimalValue(group);
      ASSERT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected)) << '"' << text << '"';
    }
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

// The step across a straight segment, found once for both of its ends,
// gives the bits of the side offset found anew at each end, at signed zeros,
// NaN, infinities, denormals and huge values.
TEST(FastPaths, SideStepFoundOnceAsForEachEnd) {
  const auto once = [](double dx, double dy, double halfWidth, double& ox, double& oy) {
    const double length = std::sqrt(dy * dy + dx * dx);
    ox = 0.0;
    oy = 0.0;
    if (length != 0.0) {
      ox = (-dy / length) * halfWidth;
      oy = (dx / length) * halfWidth;
    }
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double denormal = std::numeric_limits<double>::denorm_min();
  std::vector<double> values = {0.0, -0.0, denormal, -denormal, 1e-300, 0.5, -1.0, 3.0, 1e154,
                                -1e200, 1e308, 3.4028234663852886e38, inf, -inf, nan};
  std::mt19937_64 random(31);
  std::uniform_real_distribution<double> spread(-30000.0, 30000.0);
  for (int n = 0; n < 20; ++n) values.push_back(static_cast<float>(spread(random)));
  const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  for (const double dx : values) {
    for (const double dy : values) {
      const SideStep step = sideStep(dx, dy);
      for (const double halfWidth : {0.0, -0.0, 1.0, 0.75, 1e300, nan}) {
        double ox = 1.0, oy = 1.0, ex = 2.0, ey = 2.0;
        sideOffset(step, halfWidth, ox, oy);
        once(dx, dy, halfWidth, ex, ey);
        ASSERT_EQ(bits(ox), bits(ex)) << dx << " " << dy << " " << halfWidth;
        ASSERT_EQ(bits(oy), bits(ey)) << dx << " " << dy << " " << halfWidth;
      }
    }
  }
}

// An angle at a vertex judged against a whole number of degrees gives what
// the arc cosine of its cosine, truncated, gives, for cosines at and next to
// each limit's, outside -1..1, NaN, and the cosines of awkward points.
TEST(FastPaths, AngleBelowALimitAsTheArcCosineTruncated) {
  constexpr double kDegrees = 57.29577951;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double denormal = std::numeric_limits<double>::denorm_min();
  const auto general = [&](int16_t degrees, double q) {
    const double angle = (q >= -1.0 && q <= 1.0) ? std::acos(q) : 0.0;
    return truncateToInt16(angle * kDegrees) < degrees;
  };
  for (const AngleLimit& used : {kMitreLimit, kRadialBelow, kRadialAbove}) {
    EXPECT_NEAR(used.cosine, std::cos(used.degrees / kDegrees), 1e-15);
  }
  std::mt19937_64 random(37);
  std::uniform_real_distribution<double> anywhere(-1.0, 1.0);
  for (int16_t degrees = 1; degrees <= 179; ++degrees) {
    const AngleLimit limit = {degrees, std::cos(degrees / kDegrees)};
    std::vector<double> cosines = {nan,  -nan, inf,      -inf,       1.0,     -1.0,   0.0,
                                   -0.0, 1e-300, denormal, -denormal, 1e300, -1e300,
                                   std::nextafter(1.0, 2.0), std::nextafter(-1.0, -2.0)};
    for (const double step : {0.0, 1e-9, 2e-9, 1e-12}) {
      for (const double side : {-1.0, 1.0}) {
        double q = limit.cosine + side * step;
        for (int k = 0; k < 4; ++k) {
          cosines.push_back(q);
          q = std::nextafter(q, side * inf);
        }
        q = limit.cosine + side * step;
        for (int k = 0; k < 4; ++k) {
          q = std::nextafter(q, -side * inf);
          cosines.push_back(q);
        }
      }
    }
    // The cosines at which the truncated angle turns to the limit, found by
    // halving between the two sides.
    double above = std::nextafter(-1.0, 0.0);
    double below = 1.0;
    if (general(degrees, above) == general(degrees, below)) above = -1.0;
    for (int k = 0; k < 80; ++k) {
      const double middle = above + (below - above) / 2.0;
      (general(degrees, middle) ? below : above) = middle;
    }
    for (const double q : {above, below}) {
      double v = q;
      for (int k = 0; k < 3; ++k) v = std::nextafter(v, -inf);
      for (int k = 0; k < 7; ++k) {
        cosines.push_back(v);
        v = std::nextafter(v, inf);
      }
    }
    for (int n = 0; n < 200; ++n) cosines.push_back(anywhere(random));
    for (const double q : cosines) {
      ASSERT_EQ(angleBelow(limit, q), general(degrees, q)) << degrees << " " << q;
    }
  }
  // Points as polylines give them, degenerate, far and not numbers.
  std::vector<double> values = {0.0, -0.0, denormal, 1e-30, 0.5, -1.0, 3.0, 1e20, -1e30, inf, nan};
  std::uniform_real_distribution<float> spread(-100.0f, 100.0f);
  for (int n = 0; n < 6; ++n) values.push_back(spread(random));
  const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
  for (const double ax : values) {
    for (const double ay : values) {
      for (const double cx : values) {
        for (const double cy : {0.0, 1.0, -7.5, nan}) {
          const double q = cosineAtVertex(ax, ay, 1.0, 0.5, cx, cy);
          // The angle as the arc cosine of that cosine, 0 without one.
          const double d1 = pointDistance(ax, ay, 1.0, 0.5);
          const double d2 = pointDistance(1.0, 0.5, cx, cy);
          const double d3 = pointDistance(cx, cy, ax, ay);
          double expected = 0.0;
          if (d1 != 0.0 && d2 != 0.0) {
            const double c = (d1 * d1 + d2 * d2 - d3 * d3) / ((d1 * 2.0) * d2);
            expected = ((c >= -1.0 && c <= 1.0) ? std::acos(c) : 0.0) * kDegrees;
          }
          ASSERT_EQ(bits(angleAtVertex(ax, ay, 1.0, 0.5, cx, cy)), bits(expected));
          for (const AngleLimit& used : {kMitreLimit, kRadialBelow, kRadialAbove}) {
            ASSERT_EQ(angleBelow(used, q), truncateToInt16(expected) < used.degrees)
                << ax << " " << ay << " " << cx << " " << cy;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarnovex
