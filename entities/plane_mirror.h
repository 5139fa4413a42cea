#pragma once
// Entities drawn in the plane seen from below: an extrusion direction of
// (0, 0, -1), as mirroring in current CAD programs produces (read with -M).

#include <string_view>

namespace tarnovex {

struct ConversionContext;
struct EntityState;

enum class EntityType {
  Line, Point, Circle, Arc, Trace, Solid, Insert, Polyline, LwPolyline, Vertex, Ellipse, Block,
  Other
};

EntityType entityType(std::string_view name);

// True when the entity's extrusion direction is (0, 0, -1).
bool extrudedDownwards(const EntityState& e);

// The x coordinates (bit i: group 10 + i) that mirrorExtrudedEntity turns in
// this entity.
unsigned mirroredXGroups(const EntityState& e, EntityType type);

// A vertex of a polyline in the plane seen from below: x and bulge mirrored.
void mirrorVertex(EntityState& e);

// Carries the entity's values from its mirrored plane into the drawing:
// x coordinates and arc angles mirrored, elevation and thickness negated
// (coordinates of LINE and POINT are drawing coordinates already; only their
// extrusion turns downwards). A POLYLINE or LWPOLYLINE header marks its
// vertices as mirrored (polylineMirrored); the VERTEX entities are mirrored
// here, an LWPOLYLINE's vertex groups by its converter. Extrusions other than
// (0, 0, 1) and (0, 0, -1) are left to the converters, which draw such an
// entity in its own plane (entities/arbitrary_axis.h).
void mirrorExtrudedEntity(ConversionContext& ctx, EntityType type);

}  // namespace tarnovex
