/*
 * Settles how many output units one drawing unit becomes. chooseDrawingScale scans the input for
 * both extents, reduces their four values to one magnitude and hands it to applyDrawingExtent,
 * which works on numbers alone and sets area code and factor. The scan consumes input, so it ends
 * by rewinding for whatever reads next.
 */
#include "orv/drawing_scale.h"

#include <cmath>
#include <string>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"

namespace tarnovex {

const char* const areaNames[8] = {"200", "100", "50", "20", "10", "5", "2", "1"};
// Parallel to areaNames: each factor is 1 divided by the name's number. The factors grow with the
// code, which the downward search in applyDrawingExtent relies on.
const float areaFactors[8] = {0.005f, 0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.5f, 1.0f};

namespace {

}  // namespace

NumberGroup readExtentValue(ConversionContext& ctx, std::string_view variable) {
  const NumberGroup group = readPlainGroup(ctx);
  if (group.code != 10 && group.code != 20) {
    fatal(ctx, ErrorCode::BadStructure,
          std::string(variable) + " is followed by a group with code " +
              std::to_string(group.code) + " instead of 10 or 20",
          ctx.codeLinePosition);
  }
  return group;
}

float largestMagnitude(const float values[4]) {
  float m = values[0];
  for (int i = 1; i < 4; ++i) {
    m = static_cast<float>(
        std::fmax(std::fabs(static_cast<double>(m)), std::fabs(static_cast<double>(values[i]))));
  }
  return m;
}

void applyDrawingExtent(DrawingScale& scale, float m, double zoom) {
  const double md = m;
  if (scale.areaCode == 8 && zoom == 0.0) {
    if (md == 0.0) {
      // No extent to fit: keep the plain factor of the largest area.
      scale.areaCode = 7;
      scale.unitFactor = areaFactors[7];
      return;
    }
    // A small extent is enlarged to 2500 units: 1000 gives a factor of 2.5.
    if (md < 2500.0 / 1.0) {
      scale.areaCode = 7;
      scale.unitFactor = static_cast<float>(2500.0 / md);
      return;
    }
    if (md > 2500.0 / static_cast<double>(areaFactors[0])) {
      scale.areaCode = 0;
      scale.unitFactor = static_cast<float>(2500.0 / md);
      return;
    }
    zoom = 1.0;
  }
  if (scale.areaCode == 8) {
    const float zoomed = static_cast<float>(md * zoom);
    // Finds the largest factor that keeps the zoomed extent under 2500 units: 30000 at zoom 1
    // fails codes 7 to 4 and stops at 3 (limit about 50000), so factor 0.05 gives 1500 units. Code
    // 0 is accepted untested, which keeps the index from going negative.
    int16_t i = 7;
    while (i != 0 && !(zoomed < 2500.0 / static_cast<double>(areaFactors[i]))) --i;
    scale.areaCode = i;
  }
  const int16_t code = scale.areaCode;
  const double factor = areaFactors[code];
  if (zoom == 0.0) {
    const double q = md / factor;
    if (md != 0.0 && (q < 100.0 || q > 10000.0)) {
      scale.unitFactor = static_cast<float>(2500.0 / md);
    } else {
      scale.unitFactor = static_cast<float>(factor);
    }
    return;
  }
  scale.unitFactor = static_cast<float>(factor * zoom);
}

void chooseDrawingScale(ConversionContext& ctx, double zoom) {
  float values[4];
  GroupText value;
  try {
    for (int pair = 0; pair < 2; ++pair) {
      for (;;) {
        readGroup(ctx, value);
        if (value == "$EXTMIN" || value == "$EXTMAX") break;
      }
      const std::string variable(value.view());
      for (int i = 0; i < 2; ++i) values[2 * pair + i] = readExtentValue(ctx, variable).value;
    }
  } catch (const ConversionError& error) {
    // Only running out of input is reported as missing extents; other errors pass on unchanged.
    if (!error.report().endOfInput) throw;
    fatal(ctx, ErrorCode::InputReadFailed,
          "the drawing has no extents: $EXTMIN and $EXTMAX are missing from its HEADER section");
  }
  rewindInput(ctx);
  applyDrawingExtent(ctx.scale, largestMagnitude(values), zoom);
}

}  // namespace tarnovex
