#include "entities/plane_mirror.h"

#include <cmath>

#include "app/conversion_context.h"

namespace tarnovex {

EntityType entityType(std::string_view name) {
  if (name == "LINE") return EntityType::Line;
  if (name == "POINT") return EntityType::Point;
  if (name == "CIRCLE") return EntityType::Circle;
  if (name == "ARC") return EntityType::Arc;
  if (name == "TRACE") return EntityType::Trace;
  if (name == "SOLID") return EntityType::Solid;
  if (name == "INSERT") return EntityType::Insert;
  if (name == "POLYLINE") return EntityType::Polyline;
  if (name == "LWPOLYLINE") return EntityType::LwPolyline;
  if (name == "VERTEX") return EntityType::Vertex;
  if (name == "ELLIPSE") return EntityType::Ellipse;
  if (name == "BLOCK") return EntityType::Block;
  return EntityType::Other;
}

bool extrudedDownwards(const EntityState& e) {
  // Writers give the unit vector with a few rounding digits.
  return std::fabs(e.extrusionX) < 1e-9 && std::fabs(e.extrusionY) < 1e-9 && e.extrusionZ < 0.0;
}

unsigned mirroredXGroups(const EntityState& e, EntityType type) {
  if (type == EntityType::Vertex) return e.polylineMirrored ? 1u : 0u;
  if (!extrudedDownwards(e)) return 0u;
  switch (type) {
    case EntityType::Circle:
    case EntityType::Arc:
    case EntityType::Insert:
      return 1u;
    case EntityType::Trace:
    case EntityType::Solid:
      return 15u;
    default:
      return 0u;
  }
}

void mirrorVertex(EntityState& e) {
  e.pointX[0] = -e.pointX[0];
  e.bulge = -e.bulge;
}

void mirrorExtrudedEntity(ConversionContext& ctx, EntityType type) {
  EntityState& e = ctx.entity;
  if (type == EntityType::Vertex) {
    // A vertex lies in the plane of its polyline header.
    if (e.polylineMirrored) {
      mirrorVertex(e);
      e.insertScaleY = e.bulge;  // group 42 fills both
    }
    return;
  }
  const bool down = extrudedDownwards(e);
  if (type == EntityType::Polyline || type == EntityType::LwPolyline) e.polylineMirrored = down;
  if (!down) return;
  switch (type) {
    case EntityType::Line:
    case EntityType::Point:
      e.thickness = -e.thickness;
      break;
    case EntityType::Arc: {
      // A counter-clockwise arc from s to e seen from below runs from
      // 180 - e to 180 - s seen from above.
      const float start = e.startAngle;
      e.startAngle = 180.0f - e.endAngle;
      e.endAngle = 180.0f - start;
      [[fallthrough]];
    }
    case EntityType::Circle:
      e.pointX[0] = -e.pointX[0];
      e.elevation = -e.elevation;
      e.thickness = -e.thickness;
      break;
    case EntityType::Trace:
    case EntityType::Solid:
      for (float& x : e.pointX) x = -x;
      e.elevation = -e.elevation;
      e.thickness = -e.thickness;
      break;
    case EntityType::Insert:
      // Mirroring the placed block: x and z scales turn, the rotation runs
      // the other way, and the columns of an array step the other way.
      e.pointX[0] = -e.pointX[0];
      e.elevation = -e.elevation;
      e.insertScaleX = -e.insertScaleX;
      e.insertScaleZ = -e.insertScaleZ;
      e.startAngle = -e.startAngle;
      e.columnSpacing = -e.columnSpacing;
      break;
    case EntityType::Polyline:
    case EntityType::LwPolyline:
      e.elevation = -e.elevation;
      e.thickness = -e.thickness;
      break;
    default:
      break;
  }
}

}  // namespace tarnovex
