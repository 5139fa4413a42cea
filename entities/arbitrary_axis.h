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
  // Added to every point in drawing coordinates: a drawing far from the
  // origin took the entity's object x and y relative to the drawing's
  // origin, as if they were drawing coordinates (originShift).
  double shift[3] = {0.0, 0.0, 0.0};
};

// The plane of the extrusion direction (x, y, z): its x axis is the
// drawing's y axis crossed with the direction when the direction lies within
// 1/64 of the z axis in both x and y, else the drawing's z axis crossed with
// it; its y axis is the direction crossed with the x axis. Not tilted when
// the direction is (0, 0, 1) or (0, 0, -1) or has no length.
EntityPlane entityPlane(double x, double y, double z);

// The plane of the entity in the entity state.
EntityPlane entityPlane(const EntityState& e);

// What turns object coordinates taken relative to the drawing's origin (as
// the entity reader takes every x and y outside a block) into the plane's
// points relative to that origin: the origin through the plane's axes less
// the origin itself, in ORV units; 0 inside a block or with the origin
// (0, 0).
void originShift(const ConversionContext& ctx, const EntityPlane& plane, double out[3]);

// The object-coordinate point (x, y, z) in drawing coordinates, shifted.
SpatialPoint inPlane(const EntityPlane& plane, double x, double y, double z);

// The frame of an entity whose points are drawing coordinates but whose
// thickness runs along its tilted extrusion (a POINT): the drawing's x and y
// axes, the extrusion direction as z, its origin at `height` above the
// drawing's; tilted, so that the writers sweep along the extrusion.
EntityPlane sweptPlane(const EntityState& e, double height);

// While it lives, the edge and face writers draw in the plane of the entity
// in the entity state when that is tilted (ctx.plane), or in `plane`;
// afterwards as before.
class PlaneScope {
 public:
  explicit PlaneScope(ConversionContext& ctx);
  PlaneScope(ConversionContext& ctx, const EntityPlane& plane);
  ~PlaneScope();
  PlaneScope(const PlaneScope&) = delete;
  PlaneScope& operator=(const PlaneScope&) = delete;

 private:
  ConversionContext& ctx_;
  EntityPlane saved_;
};

}  // namespace tarnovex
