#include "dxf/group_values.h"

#include <charconv>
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

}  // namespace

double decimalValue(std::string_view text) {
  size_t i = skipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t numberStart = i;
  size_t digits = 0;
  int64_t leadingExponent = 0;  // decimal magnitude of the digits, for overflow
  bool seenNonZero = false;
  while (i < text.size() && isDigit(text[i])) {
    if (text[i] != '0') seenNonZero = true;
    if (seenNonZero) ++leadingExponent;
    ++digits;
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) {
      if (!seenNonZero) {
        if (text[i] != '0') seenNonZero = true;
        else --leadingExponent;
      }
      ++digits;
      ++i;
    }
  }
  if (digits == 0) return 0.0;
  size_t numberEnd = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      numberEnd = j;
    }
  }
  // The span now holds exactly the accepted grammar; from_chars reads it
  // without a sign, independent of the locale.
  const char* first = text.data() + numberStart;
  const char* last = text.data() + numberEnd;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    int64_t exponent = 0;
    const char* e = first;
    while (e < last && *e != 'e' && *e != 'E') ++e;
    if (e < last) {
      ++e;
      bool expNegative = false;
      if (*e == '+' || *e == '-') expNegative = *e++ == '-';
      for (; e < last; ++e) {
        if (exponent < 100000) exponent = exponent * 10 + (*e - '0');
      }
      if (expNegative) exponent = -exponent;
    }
    value = exponent + leadingExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc() || ptr != last) {
    value = 0.0;
  }
  return negative ? -value : value;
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

NumberGroup readPlainGroup(ConversionContext& ctx) {
  GroupText value;
  const int16_t code = readGroup(ctx, value);
  return {code, static_cast<float>(decimalValue(value.view()))};
}

}  // namespace tarnovex
