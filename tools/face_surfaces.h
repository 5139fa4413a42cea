#pragma once
// The surfaces of a face as solid geometry: the flat polygon, and for an
// extruded face its lifted copy and one wall per edge, so that the thickness
// of a wall drawn as a thick line shows as a prism.

#include <vector>

#include "tools/orv_model.h"
#include "tools/view_projection.h"

namespace tarnovex::tools {

struct SurfacePolygon {
  std::vector<Vec3> corners;  // in order; the normal follows from it
  Vec3 normal;                // unit length
};

// The base polygon, then (for a non-zero extrusion) the top polygon and the
// walls base[i], base[i+1], top[i+1], top[i]. Each normal is the polygon's
// Newell normal, so it agrees with the order of the corners; a polygon with
// fewer than three corners or without area is left out.
std::vector<SurfacePolygon> faceSurfaces(const Face& face);

}  // namespace tarnovex::tools
