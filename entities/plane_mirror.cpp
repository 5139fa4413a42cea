#include "entities/plane_mirror.h"

#include <cmath>
#include <cstring>

#include "app/conversion_context.h"

namespace tarnovex {

EntityType entityType(std::string_view name) {
  // Asked at every entity read with -M: the length first, then the bytes as
  // words of a known size.
  const auto is = [name](const char* text, size_t n) {
    return std::memcmp(name.data(), text, n) == 0;
  };
  switch (name.size()) {
    case 3:
      if (is("ARC", 3)) return EntityType::Arc;
      break;
    case 4:
      if (is("LINE", 4)) return EntityType::Line;
      break;
    case 5:
      if (is("POINT", 5)) return EntityType::Point;
      if (is("TRACE", 5)) return EntityType::Trace;
      if (is("SOLID", 5)) return EntityType::Solid;
      if (is("BLOCK", 5)) return EntityType::Block;
      break;
    case 6:
      if (is("CIRCLE", 6)) return EntityType::Circle;
      if (is("INSERT", 6)) return EntityType::Insert;
      if (is("VERTEX", 6)) return EntityType::Vertex;
      break;
    case 7:
      if (is("ELLIPSE", 7)) return EntityType::Ellipse;
      break;
    case 8:
      if (is("POLYLINE", 8)) return EntityType::Polyline;
      break;
    case 10:
      if (is("LWPOLYLINE", 10)) return EntityType::LwPolyline;
      break;
    default:
      break;
  }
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
