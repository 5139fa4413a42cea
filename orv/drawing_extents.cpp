#include "orv/drawing_extents.h"

#include <cmath>
#include <string>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"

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
  for (const float v : {min.x, min.y, max.x, max.y}) {
    if (!(std::fabs(static_cast<double>(v)) < kPlaceholderMagnitude)) return false;
  }
  return true;
}

}  // namespace

bool findUsableExtents(ConversionContext& ctx, float& m) {
  ExtentCorner corners[2];  // $EXTMIN, $EXTMAX
  float values[4] = {};     // in the order read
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
        const NumberGroup group = readPlainGroup(ctx);
        if (group.code == 10) {
          corner.x = group.value;
          corner.hasX = true;
        } else if (group.code == 20) {
          corner.y = group.value;
          corner.hasY = true;
        } else {
          fatal(ctx, ErrorCode::BadStructure,
                variable + " is followed by a group with code " + std::to_string(group.code) +
                    " instead of 10 or 20",
                ctx.codeLinePosition);
        }
        values[2 * pairs + i] = group.value;
      }
      ++pairs;
    }
  } catch (const ConversionError& error) {
    // A file that ends without "EOF" has no extents either; the conversion
    // meets its end again and reports it there.
    if (error.report().code != ErrorCode::InputReadFailed ||
        error.report().cause.rfind("the DXF file ends", 0) != 0) {
      throw;
    }
  }
  rewindInput(ctx);
  if (pairs < 2 || !usable(corners[0], corners[1])) return false;
  m = values[0];
  for (int i = 1; i < 4; ++i) {
    m = static_cast<float>(std::fmax(std::fabs(static_cast<double>(m)), std::fabs(static_cast<double>(values[i]))));
  }
  return true;
}

}  // namespace tarnovex
