#include "entities/spline_converter.h"

#include "app/conversion_context.h"
#include "dxf/group_values.h"
#include "entities/curve_chain.h"
#include "entities/entity_reader.h"
#include "entities/spline_groups.h"
#include "orv/drawing_origin.h"

namespace tarnovex {

namespace {

// Takes the curve's groups while the entity reader reads the SPLINE, and
// leaves every group to the reader too: the entity's layer, colour, line
// type, elevation and thickness are read as for any entity, and it leaves
// behind what any skipped entity leaves. A spline past the limits ends the
// conversion only when it is drawn, as when its groups were read after the
// entity's.
class SplineTaker : public GroupTaker {
 public:
  explicit SplineTaker(int64_t nameLine) : spline_("SPLINE", true) { spline_.begin(nameLine); }

  bool take(ConversionContext& ctx, int16_t code, const GroupText& text) override {
    const std::string_view value = text.view();
    FitTangents& tangents = spline_.tangents();
    switch (code) {
      case 70: flags_ = leadingInteger(value); break;
      case 71: spline_.degree(ctx, leadingInteger(value)); break;
      case 40: spline_.knot(ctx, decimalValue(value)); break;
      case 41: spline_.weight(ctx, decimalValue(value)); break;
      case 10: spline_.controlX(ctx, placedX(ctx, decimalValue(value))); break;
      case 20: spline_.controlY(placedY(ctx, decimalValue(value))); break;
      case 30: spline_.controlZ(scaledValue(ctx, value)); break;
      case 11: spline_.fitX(ctx, placedX(ctx, decimalValue(value))); break;
      case 21: spline_.fitY(placedY(ctx, decimalValue(value))); break;
      case 31: spline_.fitZ(scaledValue(ctx, value)); break;
      // Tangents are directions: not scaled.
      case 12: tangents.haveStart = true; tangents.startX = decimalValue(value); break;
      case 22: tangents.startY = decimalValue(value); break;
      case 32: tangents.startZ = decimalValue(value); break;
      case 13: tangents.haveEnd = true; tangents.endX = decimalValue(value); break;
      case 23: tangents.endY = decimalValue(value); break;
      case 33: tangents.endZ = decimalValue(value); break;
      default: break;
    }
    return false;
  }

  SplineGroups& spline() { return spline_; }
  int16_t flags() const { return flags_; }

 private:
  SplineGroups spline_;
  int16_t flags_ = 0;  // never inherited
};

}  // namespace

int16_t convertSpline(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  SplineTaker taker(ctx.valueLinePosition);
  if (readEntityGroups(ctx, taker) == -1) return -1;
  SplineGroups& spline = taker.spline();
  // As every entity of a current drawing without a group 38, a spline whose
  // points share one z lies at that height; one whose points differ in z
  // runs through space, each point of the curve at its own z (a group 38
  // keeps it in the plane at that elevation, as it keeps a LINE).
  const bool spatial = !e.hasElevation && !spline.level();
  const double elevation = e.hasElevation ? e.elevation : static_cast<float>(spline.firstZ());
  CurveChain chain(ctx, ChainStyle{e.color, e.lineType, elevation, e.thickness, false, spatial});
  spline.draw(ctx, chain);
  if ((taker.flags() & 3) != 0) chain.close();
  else chain.end();
  return 1;
}

}  // namespace tarnovex
