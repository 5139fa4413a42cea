#include "orv/drawing_extents.h"

#include <cmath>
#include <string>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"
#include "orv/drawing_origin.h"
#include "orv/drawing_scale.h"

namespace tarnovex {

namespace {

// An empty drawing's extents are written as (1e20, 1e20) to (-1e20, -1e20).
constexpr double kPlaceholderMagnitude = 1e20;

struct ExtentCorner {
  bool seen = false;
  bool hasX = false;
  bool hasY = false;
  float x = 0.0f;
  float y = 0.0f;
};

bool usable(const ExtentCorner& min, const ExtentCorner& max) {
  if (!min.seen || !min.hasX || !min.hasY || !max.seen || !max.hasX || !max.hasY) return false;
  if (min.x > max.x || min.y > max.y) return false;
  // Extents that describe no area (many programs write (0, 0, 0) for both)
  // say nothing about the drawing's size.
  if (min.x == max.x && min.y == max.y) return false;
  for (const float v : {min.x, min.y, max.x, max.y}) {
    if (!(std::fabs(static_cast<double>(v)) < kPlaceholderMagnitude)) return false;
  }
  return true;
}

}  // namespace

bool findUsableExtents(ConversionContext& ctx, ExtentBox& box) {
  ExtentCorner corners[2];  // $EXTMIN, $EXTMAX
  int pairs = 0;
  GroupText value;
  try {
    while (pairs < 2) {
      const int16_t code = readGroup(ctx, value);
      if (code == 0 && value == "EOF") break;
      if (!(value == "$EXTMIN" || value == "$EXTMAX")) continue;
      const std::string variable(value.view());
      ExtentCorner& corner = corners[value == "$EXTMAX" ? 1 : 0];
      corner.seen = true;
      for (int i = 0; i < 2; ++i) {
        const NumberGroup group = readExtentValue(ctx, variable);
        if (group.code == 10) {
          corner.x = group.value;
          corner.hasX = true;
        } else {
          corner.y = group.value;
          corner.hasY = true;
        }
      }
      ++pairs;
    }
  } catch (const ConversionError& error) {
    // A file that ends without "EOF" has no extents either; the conversion
    // meets its end again and reports it there.
    if (!error.report().endOfInput) throw;
  }
  rewindInput(ctx);
  if (pairs < 2 || !usable(corners[0], corners[1])) return false;
  box = ExtentBox{};
  box.take(corners[0].x, corners[0].y);
  box.take(corners[1].x, corners[1].y);
  return true;
}

}  // namespace tarnovex
