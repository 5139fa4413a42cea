#include "entities/spline_converter.h"

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"
#include "entities/curve_chain.h"
#include "entities/entity_reader.h"
#include "entities/spline_groups.h"
#include "orv/drawing_origin.h"

namespace tarnovex {

int16_t convertSpline(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  const int64_t nameLine = ctx.valueLinePosition;
  // The entity is read once for its layer, colour, line type, elevation and
  // thickness (leaving behind what any skipped entity leaves), then again for
  // the curve.
  const int32_t start = inputPosition(ctx);
  if (readEntityGroups(ctx) == -1) return -1;
  seekInput(ctx, start);

  SplineGroups spline("SPLINE");
  spline.begin(nameLine);
  FitTangents& tangents = spline.tangents();
  int16_t flags = 0;  // never inherited
  for (;;) {
    const int16_t code = readGroup(ctx, e.groupValue);
    e.groupCode = code;
    if (code == 0) break;
    const std::string_view value = e.groupValue.view();
    switch (code) {
      case 70: flags = leadingInteger(value); break;
      case 71: spline.degree(ctx, leadingInteger(value)); break;
      case 40: spline.knot(ctx, decimalValue(value)); break;
      case 41: spline.weight(ctx, decimalValue(value)); break;
      case 10: spline.controlX(ctx, placedX(ctx, decimalValue(value))); break;
      case 20: spline.controlY(placedY(ctx, decimalValue(value))); break;
      case 30: spline.controlZ(scaledValue(ctx, value)); break;
      case 11: spline.fitX(ctx, placedX(ctx, decimalValue(value))); break;
      case 21: spline.fitY(placedY(ctx, decimalValue(value))); break;
      case 31: spline.fitZ(scaledValue(ctx, value)); break;
      // Tangents are directions: not scaled.
      case 12: tangents.haveStart = true; tangents.startX = decimalValue(value); break;
      case 22: tangents.startY = decimalValue(value); break;
      case 32: tangents.startZ = decimalValue(value); break;
      case 13: tangents.haveEnd = true; tangents.endX = decimalValue(value); break;
      case 23: tangents.endY = decimalValue(value); break;
      case 33: tangents.endZ = decimalValue(value); break;
      default: break;
    }
  }
  // As every entity of a current drawing without a group 38, a spline whose
  // points share one z lies at that height; one whose points differ in z
  // runs through space, each point of the curve at its own z (a group 38
  // keeps it in the plane at that elevation, as it keeps a LINE).
  const bool spatial = !e.hasElevation && !spline.level();
  const double elevation = e.hasElevation ? e.elevation : static_cast<float>(spline.firstZ());
  CurveChain chain(ctx, ChainStyle{e.color, e.lineType, elevation, e.thickness, false, spatial});
  spline.draw(ctx, chain);
  if ((flags & 3) != 0) chain.close();
  else chain.end();
  return 1;
}

}  // namespace tarnovex
