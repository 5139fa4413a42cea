#pragma once
// The one unit factor of a conversion, chosen from the drawing's extents, the
// area code (-A) and the zoom (-Z) before any section is read.

#include <cstdint>
#include <string_view>

namespace tarnovex {

struct ConversionContext;

struct DrawingScale {
  int16_t areaCode = 8;  // 0..7; 8 = automatic until chooseDrawingScale has run
  float zoom = 0.0f;     // 0 = no zoom given
  float unitFactor = 0.0f;
  // -M, a drawing far from the origin: the centre of its extents, in drawing
  // units, that every x and y outside block definitions is taken relative to
  // (orv/drawing_origin.h). (0, 0) otherwise.
  double originX = 0.0;
  double originY = 0.0;
};

extern const char* const areaNames[8];
extern const float areaFactors[8];

// Pre-scans the input for $EXTMIN and $EXTMAX, rewinds it, fixes `areaCode`
// (always 0..7 afterwards) and sets `unitFactor`. A missing extent ends the
// conversion with InputReadFailed, a value group other than 10/20 with
// BadStructure.
void chooseDrawingScale(ConversionContext& ctx, double zoom);

// Reads one value group after $EXTMIN or $EXTMAX (`variable`): code 10 or 20,
// else the conversion ends with BadStructure.
struct NumberGroup;
NumberGroup readExtentValue(ConversionContext& ctx, std::string_view variable);

// The drawing extent of the four extent values as read: the largest
// magnitude, taken in the order read.
float largestMagnitude(const float values[4]);

// The factor and code chosen for a drawing extent `m`; the pure part of
// chooseDrawingScale, for callers that know the extent already.
void applyDrawingExtent(DrawingScale& scale, float m, double zoom);

}  // namespace tarnovex
