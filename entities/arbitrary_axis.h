#pragma once
// The plane an entity of current drawings lies in (read with -M): its object
// coordinate system, found from its extrusion direction by the arbitrary-axis
// rule of the DXF format.

#include "orv/spatial_edges.h"

namespace tarnovex {

struct ConversionContext;
struct EntityState;

struct EntityPlane {
  // Neither (0, 0, 1) nor (0, 0, -1): the entity is drawn through the axes.
  bool tilted = false;
  // The unit axes of the object coordinates in drawing coordinates; az is
  // the extrusion direction.
  double ax[3] = {1.0, 0.0, 0.0};
  double ay[3] = {0.0, 1.0, 0.0};
  double az[3] = {0.0, 0.0, 1.0};
};

// The plane of the extrusion direction (x, y, z): its x axis is the
// drawing's y axis crossed with the direction when the direction lies within
// 1/64 of the z axis in both x and y, else the drawing's z axis crossed with
// it; its y axis is the direction crossed with the x axis. Not tilted when
// the direction is (0, 0, 1) or (0, 0, -1) or has no length.
EntityPlane entityPlane(double x, double y, double z);

// The plane of the entity in the entity state.
EntityPlane entityPlane(const EntityState& e);

// The object-coordinate point (x, y, z) in drawing coordinates.
SpatialPoint inPlane(const EntityPlane& plane, double x, double y, double z);

// While it lives, the edge and face writers draw in the plane of the entity
// in the entity state when that is tilted (ctx.plane); afterwards as before.
class PlaneScope {
 public:
  explicit PlaneScope(ConversionContext& ctx);
  ~PlaneScope();
  PlaneScope(const PlaneScope&) = delete;
  PlaneScope& operator=(const PlaneScope&) = delete;

 private:
  ConversionContext& ctx_;
  EntityPlane saved_;
};

}  // namespace tarnovex
