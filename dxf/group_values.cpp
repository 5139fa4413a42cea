#include "dxf/group_values.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"

namespace tarnovex {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

// The value of a number too large or too small for a double: infinity when
// its decimal magnitude is positive, else 0.
double overflowValue(const char* first, const char* last) {
  int64_t magnitude = 0;  // position of the first significant digit
  bool significant = false;
  bool afterPoint = false;
  const char* p = first;
  for (; p < last && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      afterPoint = true;
      continue;
    }
    if (!significant) {
      if (*p == '0') {
        if (afterPoint) --magnitude;
        continue;
      }
      significant = true;
    }
    if (!afterPoint) ++magnitude;
  }
  int64_t exponent = 0;
  if (p < last) {
    ++p;
    bool expNegative = false;
    if (p < last && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
    for (; p < last; ++p) {
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    }
    if (expNegative) exponent = -exponent;
  }
  return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

double decimalValue(std::string_view text) {
  size_t i = skipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // A number starts with a digit or a point: this keeps "inf", "nan" and hex
  // out, and from_chars (locale-free, correctly rounded) then takes exactly
  // the longest prefix of digits, point and complete exponent.
  if (i >= text.size() || !(isDigit(text[i]) || text[i] == '.')) return 0.0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  // Plain decimals of up to 15 digits without exponent are most values: the
  // digits and the power of ten are exact doubles, so one division gives the
  // correctly rounded value.
  {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    uint64_t mantissa = 0;
    const char* p = first;
    for (; p < last && isDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    int digits = static_cast<int>(p - first);
    int fraction = 0;  // digits after the point
    if (p < last && *p == '.') {
      const char* fractionStart = ++p;
      for (; p < last && isDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
      fraction = static_cast<int>(p - fractionStart);
      digits += fraction;
    }
    // (More than 15 digits may wrap the mantissa; it is not used then.)
    const bool exponent = p < last && (*p == 'e' || *p == 'E');
    if (digits > 0 && digits <= 15 && !exponent) {
      const double value = static_cast<double>(mantissa) / kPowers[fraction];
      return negative ? -value : value;
    }
  }
  double value = 0.0;
  auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::invalid_argument) return 0.0;
  if (ec == std::errc::result_out_of_range) value = overflowValue(first, end);
  return negative ? -value : value;
}

namespace {

constexpr uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0Full;

// The digits that begin the eight bytes at `p` (at most `available`) and
// their value; false when the eight bytes do not lie in the buffer or the
// machine is not little-endian.
bool digitRun(const char* p, const char* bufferEnd, ptrdiff_t available, int& count,
              uint64_t& value) {
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  } else {
    if (bufferEnd - p < 8) return false;
    uint64_t w;
    std::memcpy(&w, p, 8);
    // A byte is a digit when its high nibble is 3 and its low nibble below 10.
    const uint64_t high = (w & ~kLowNibbles) ^ 0x3030303030303030ull;
    const uint64_t highSet =
        (((high & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | high) & 0x8080808080808080ull;
    const uint64_t low = w & kLowNibbles;
    const uint64_t lowOver = ((low + 0x0606060606060606ull) & 0x1010101010101010ull) << 3;
    const uint64_t other = highSet | lowOver;
    int k = other == 0 ? 8 : std::countr_zero(other) >> 3;
    if (k > available) k = static_cast<int>(available);
    count = k;
    if (k == 0) {
      value = 0;
      return true;
    }
    // The digits moved up to the top bytes (leading zeros below), then
    // joined in pairs, fours and eights; the first digit is the lowest byte.
    uint64_t v = low << (8 * (8 - k));
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
    v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
    value = v;
    return true;
  }
}

// True when the eight bytes of `w` are all digits: a byte below '0' sets
// its high bit in the subtraction, one above '9' in the addition, and the
// lowest byte that is not a digit has no carry or borrow from below.
constexpr bool eightDigits(uint64_t w) {
  return (((w + 0x4646464646464646ull) | (w - 0x3030303030303030ull)) & 0x8080808080808080ull) == 0;
}

// The value of the eight digits of `w`, the first in the lowest byte: each
// product joins neighbours, the lower times 10, 100 or 10000 plus the upper,
// into the upper half of their pair (pairs of digits, then fours, eights).
constexpr uint64_t eightDigitsValue(uint64_t w) {
  uint64_t v = ((w & kLowNibbles) * (10 * 256 + 1)) >> 8;
  v = ((v & 0x00FF00FF00FF00FFull) * (100 * 65536 + 1)) >> 16;
  return ((v & 0x0000FFFF0000FFFFull) * ((uint64_t{10000} << 32) + 1)) >> 32;
}

// The first `count` (1..8) bytes at `p` as the last digits of a word whose
// other bytes are '0'.
inline uint64_t lastDigits(const char* p, unsigned count) {
  // The bytes that fill the word below the digits, by their count.
  static constexpr uint64_t kFill[] = {0,
                                       0x0030303030303030ull,
                                       0x0000303030303030ull,
                                       0x0000003030303030ull,
                                       0x0000000030303030ull,
                                       0x0000000000303030ull,
                                       0x0000000000003030ull,
                                       0x0000000000000030ull,
                                       0};
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w << (8 * (8 - count)) | kFill[count];
}

// The three shapes most numbers have: up to eight digits then a point and
// four digits, up to eight digits then a point and one digit ("0.0", the z
// that current writers give every point of a flat drawing), and up to eight
// digits alone, each after an optional sign. Their value is that of the
// plain way (the digits as an integer, divided by 10000 for the first and
// by 10 for the second): true with it in `value`, false for any other text.
inline bool commonShapeValue(const GroupText& text, double& value) {
  const unsigned n = text.length;
  const char b0 = text.bytes[0];
  const unsigned sign = b0 == '-' || b0 == '+' ? 1 : 0;
  if (n >= 6 && text.bytes[n - 5] == '.') {
    const unsigned whole = n - 5 - sign;
    if (whole - 1 >= 8) return false;
    uint32_t fraction;
    std::memcpy(&fraction, text.bytes + n - 4, 4);
    uint64_t mantissa;
    if (whole <= 4) {
      // The whole digits (after '0's) and the four fraction digits are the
      // eight digits of one word, whose value is the mantissa.
      const uint64_t digits = uint64_t{fraction} << 32 | lastDigits(text.bytes + sign, whole) >> 32;
      if (!eightDigits(digits)) return false;
      mantissa = eightDigitsValue(digits);
    } else {
      const uint64_t wholeDigits = lastDigits(text.bytes + sign, whole);
      // The four fraction digits as the upper half of a word of digits.
      const uint64_t fractionDigits = uint64_t{fraction} << 32 | 0x30303030u;
      if (!eightDigits(wholeDigits) || !eightDigits(fractionDigits)) return false;
      mantissa = eightDigitsValue(wholeDigits) * 10000 + eightDigitsValue(fractionDigits);
    }
    value = static_cast<double>(static_cast<int64_t>(mantissa)) / 1e4;
  } else if (n >= 3 && text.bytes[n - 2] == '.') {
    const unsigned whole = n - 2 - sign;
    if (whole - 1 >= 8) return false;
    const uint64_t wholeDigits = lastDigits(text.bytes + sign, whole);
    const unsigned tenth = static_cast<unsigned char>(text.bytes[n - 1]) - unsigned{'0'};
    if (!eightDigits(wholeDigits) || tenth > 9) return false;
    const uint64_t mantissa = eightDigitsValue(wholeDigits) * 10 + tenth;
    value = static_cast<double>(static_cast<int64_t>(mantissa)) / 1e1;
  } else {
    const unsigned whole = n - sign;
    if (whole - 1 >= 8) return false;
    const uint64_t wholeDigits = lastDigits(text.bytes + sign, whole);
    if (!eightDigits(wholeDigits)) return false;
    value = static_cast<double>(static_cast<int64_t>(eightDigitsValue(wholeDigits)));
  }
  if (b0 == '-') value = -value;
  return true;
}

// decimalValue of a group's text that has none of the three shapes most
// numbers have: kept out of line, so that the way of those shapes saves no
// registers.
[[gnu::noinline]] double otherShapeValue(const GroupText& text) {
  // The common shape: a sign, digits, a point and digits up to the end of
  // the text, each run shorter than eight digits or exactly eight, at most
  // 15 in all. Its value is that of the plain way: the digits as an integer
  // divided by the power of ten of the fraction. Any other text goes the
  // general way.
  const char* p = text.bytes;
  const char* last = text.bytes + text.length;
  const char* bufferEnd = text.bytes + GroupText::kCapacity;
  bool negative = false;
  if (p < last && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  int whole = 0;
  uint64_t wholeValue = 0;
  int fraction = 0;
  uint64_t fractionValue = 0;
  if (digitRun(p, bufferEnd, last - p, whole, wholeValue)) {
    p += whole;
    bool plain = true;
    if (p < last && *p == '.') {
      ++p;
      plain = digitRun(p, bufferEnd, last - p, fraction, fractionValue);
      p += fraction;
    }
    if (plain && p == last && whole + fraction > 0 && whole + fraction <= 15) {
      static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
      static constexpr uint64_t kScales[] = {1,      10,      100,      1000,     10000,
                                             100000, 1000000, 10000000, 100000000};
      const uint64_t mantissa = wholeValue * kScales[fraction] + fractionValue;
      const double value = static_cast<double>(mantissa) / kPowers[fraction];
      return negative ? -value : value;
    }
  }
  return decimalValue(text.view());
}

}  // namespace

double decimalValue(const GroupText& text) {
  if constexpr (std::endian::native == std::endian::little) {
    double value;
    if (commonShapeValue(text, value)) return value;
  }
  return otherShapeValue(text);
}

int16_t leadingInteger(std::string_view text) {
  size_t i = skipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int32_t value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 32767) value = 32767;
  }
  return static_cast<int16_t>(negative ? -value : value);
}

double scaledValue(const ConversionContext& ctx, std::string_view text) {
  return decimalValue(text) * static_cast<double>(ctx.scale.unitFactor);
}

NumberGroup readLimitedGroup(ConversionContext& ctx) {
  GroupText value;
  const int16_t code = readGroup(ctx, value);
  double v = scaledValue(ctx, value.view());
  if (v < -25000.0 || v > 25000.0) v = 30000.0;
  return {code, static_cast<float>(v)};
}

NumberGroup readLimitedPoint(ConversionContext& ctx) {
  GroupText value;
  const int16_t code = readGroup(ctx, value);
  const double factor = ctx.scale.unitFactor;
  const double origin = code == 10 ? ctx.scale.originX : code == 20 ? ctx.scale.originY : 0.0;
  const double read = decimalValue(value.view());
  double v = origin == 0.0 ? read * factor : (read - origin) * factor;
  if (v < -25000.0 || v > 25000.0) v = 30000.0;
  return {code, static_cast<float>(v)};
}

NumberGroup readPlainGroup(ConversionContext& ctx) {
  GroupText value;
  const int16_t code = readGroup(ctx, value);
  return {code, static_cast<float>(decimalValue(value.view()))};
}

}  // namespace tarnovex
