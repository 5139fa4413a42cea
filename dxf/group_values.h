#pragma once
// Group values as numbers: lengths scaled by the unit factor, limited view
// values, plain numbers and leading integers.

#include <cstdint>
#include <string_view>

#include "dxf/group_text.h"

namespace tarnovex {

struct ConversionContext;

// The decimal value at the start of `text`: blanks (32) and tabs (9) skipped,
// an optional sign, digits with an optional point, an optional exponent. Stops
// at the first character that does not fit; 0 when no number starts the text;
// +/- infinity when it is too large for a double; correctly rounded.
double decimalValue(std::string_view text);

// The same for a group's text, read eight digits at a time where its buffer
// holds the bytes: the same bits as decimalValue of its view.
double decimalValue(const GroupText& text);

// The leading integer of `text` (blanks and tabs skipped, optional sign,
// digits), truncated to 16 bits with saturation at +/-32767; 0 without digits.
int16_t leadingInteger(std::string_view text);

// The decimal value times the unit factor.
double scaledValue(const ConversionContext& ctx, std::string_view text);

struct NumberGroup {
  int16_t code;
  float value;
};

// Reads a group; its value scaled, replaced by 30000 outside -25000..25000,
// narrowed to float.
NumberGroup readLimitedGroup(ConversionContext& ctx);
// The same for a group of a point of the drawing (the view centre): a 10 is
// taken relative to the drawing's origin in x, a 20 in y (drawingX/drawingY),
// before it is limited.
NumberGroup readLimitedPoint(ConversionContext& ctx);
// Reads a group; its plain decimal value narrowed to float.
NumberGroup readPlainGroup(ConversionContext& ctx);

}  // namespace tarnovex
