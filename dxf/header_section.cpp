/*
 * Picks the view and point settings out of the HEADER section and stores them in ctx.header. The
 * main loop looks for a variable's name in a group 9, then the matching branch reads the value
 * groups directly after it. Both draw on the same input position, so the loop resumes behind the
 * groups a branch took.
 */
#include "dxf/header_section.h"

#include <string>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"
#include "orv/coordinates.h"

namespace tarnovex {

namespace {

[[noreturn]] void unexpectedCode(ConversionContext& ctx, std::string_view variable, int16_t code) {
  fatal(ctx, ErrorCode::BadStructure,
        "the header variable " + std::string(variable) + " has a group with code " +
            std::to_string(code),
        ctx.codeLinePosition);
}

void readViewCenter(ConversionContext& ctx) {
  // Takes two groups, x and y in either order; a z with code 30 after them is left to the caller's
  // loop.
  for (int i = 0; i < 2; ++i) {
    NumberGroup g = readLimitedPoint(ctx);
    clampCoordinate(g.value);
    if (g.code == 10) ctx.header.viewCenterX = g.value;
    else if (g.code == 20) ctx.header.viewCenterY = g.value;
    else unexpectedCode(ctx, "$VIEWCTR", g.code);
  }
}

void readViewDirection(ConversionContext& ctx) {
  for (int i = 0; i < 3; ++i) {
    const NumberGroup g = readPlainGroup(ctx);
    if (g.code == 10) ctx.header.viewDirX = g.value;
    else if (g.code == 20) ctx.header.viewDirY = g.value;
    else if (g.code == 30) ctx.header.viewDirZ = g.value;
    else unexpectedCode(ctx, "$VIEWDIR", g.code);
  }
}

void readViewSize(ConversionContext& ctx) {
  // With a unit factor of 2, a size of 13000 scales to 26000 and arrives here as 30000.
  NumberGroup g = readLimitedGroup(ctx);
  clampCoordinate(g.value);
  if (g.code != 40) unexpectedCode(ctx, "$VIEWSIZE", g.code);
  ctx.header.viewSize = g.value;
}

}  // namespace

int16_t readHeaderSection(ConversionContext& ctx) {
  GroupText value;
  for (;;) {
    checkUserAbort(ctx);
    const int16_t code = readGroup(ctx, value);
    if (code == -1) return quietFailure(ctx, "the HEADER section holds a group with code -1");
    if (code == 0) {
      if (value == "ENDSEC") return 1;
      return structureError(ctx, "the HEADER section holds the group 0 " + quoted(value.view()));
    }
    // Also passes over the value groups of variables not listed below.
    if (code != 9) continue;
    if (value == "$VIEWCTR") {
      readViewCenter(ctx);
    } else if (value == "$VIEWDIR") {
      readViewDirection(ctx);
    } else if (value == "$VIEWSIZE") {
      readViewSize(ctx);
    } else if (value == "$PDMODE") {
      ctx.header.pointMode = truncateToInt16(readPlainGroup(ctx).value);
    } else if (value == "$PDSIZE") {
      // Stored without clampCoordinate, so an out-of-range size stays 30000.
      ctx.header.pointSize = readLimitedGroup(ctx).value;
    }
  }
}

}  // namespace tarnovex
