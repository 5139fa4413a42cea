/*
 * Both converters read the entity's groups, open a plane scope and pass centre, radius and two
 * angles in degrees to one tessellator, a circle being the arc from 0 to 360.
 */
#include "entities/circle_arc_converter.h"

#include "app/conversion_context.h"
#include "entities/arbitrary_axis.h"
#include "entities/arc_tessellation.h"
#include "entities/entity_reader.h"

namespace tarnovex {

int16_t convertCircle(ConversionContext& ctx) {
  float angles[2] = {0.0f, 360.0f};
  // On -1 (an unknown layer, or paper space with -M) nothing is drawn, yet the groups are
  // consumed.
  if (readEntityGroups(ctx) == -1) return -1;
  const PlaneScope plane(ctx);
  const EntityState& e = ctx.entity;
  return tessellateArcDegrees(ctx, e.pointX[0], e.pointY[0], e.radius, angles, e.color, e.lineType,
                              e.elevation, e.thickness);
}

int16_t convertArc(ConversionContext& ctx) {
  if (readEntityGroups(ctx) == -1) return -1;
  const PlaneScope plane(ctx);
  EntityState& e = ctx.entity;
  // The reader resets neither angle, so an ARC without group 50 or 51 uses the value still held in
  // the entity state.
  float angles[2] = {e.startAngle, e.endAngle};
  const int16_t result = tessellateArcDegrees(ctx, e.pointX[0], e.pointY[0], e.radius, angles,
                                              e.color, e.lineType, e.elevation, e.thickness);
  // A raised end angle stays in the entity state for later entities.
  e.endAngle = angles[1];
  return result;
}

}  // namespace tarnovex
