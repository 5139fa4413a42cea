/*
 * Reads a polyface mesh in one pass, storing positions in the context's mesh store and drawing
 * each face record at once from those stored so far.
 */
#include "entities/polyface_mesh.h"

#include "app/conversion_context.h"
#include "entities/mesh_store.h"
#include "entities/polyline_3d.h"

namespace tarnovex {

namespace {

constexpr int16_t kPositionVertex = 64;
constexpr int16_t kFaceRecord = 128;

}  // namespace

void convertPolyfaceMesh(ConversionContext& ctx) {
  const EntityState& e = ctx.entity;
  const PolylineState& p = ctx.polyline;
  MeshStore& store = ctx.mesh;
  store.clear();
  const char* const what = "a polyface mesh";
  for (;;) {
    // The line naming the VERTEX, for a diagnostic.
    const int64_t position = ctx.valueLinePosition;
    if (!nextSpatialVertex(ctx)) break;
    // Tested before the face bit, because a position carries 128 as well.
    if ((e.flags & kPositionVertex) != 0) {
      keepMeshVertex(ctx, store, vertexPoint(ctx), position, what);
      continue;
    }
    if ((e.flags & kFaceRecord) == 0) continue;
    std::vector<MeshCorner>& corners = store.corners;
    corners.clear();
    for (const int16_t v : e.faceVertices) {
      if (v == 0) break;
      // The sign becomes the edge's visibility and the index counts from 0: 3 gives {2, true}, -3
      // gives {2, false}.
      corners.push_back({v < 0 ? -(v + 1) : v - 1, v > 0});
    }
    drawMeshFace(ctx, store, corners, p.color, p.lineType, position, what);
  }
}

}  // namespace tarnovex
