#pragma once
// What a mesh keeps while it is converted (-M): the positions of its
// vertices and the edges already written, so that an edge two faces share is
// written once. Both are bounded; the counts a drawing gives are never used
// to size them.

#include <cstdint>
#include <vector>

#include "orv/spatial_edges.h"

namespace tarnovex {

struct ConversionContext;

// A mesh keeps at most this many vertices (as many as the 16-bit counts of
// a polyline mesh can name) and writes at most this many distinct edges.
constexpr int32_t kMaxMeshVertices = 32768;
constexpr int32_t kMaxMeshEdges = 4 * kMaxMeshVertices;

// The edges written, as pairs of vertex numbers (either order), in an
// open-addressed table that grows with what is put in it.
class EdgeSet {
 public:
  void clear();
  // True when the edge a-b was not in the set; it is then. a and b lie in
  // 0..kMaxMeshVertices - 1.
  bool insert(int32_t a, int32_t b);
  int32_t size() const { return size_; }

 private:
  void grow();
  std::vector<uint32_t> slots_;
  int32_t size_ = 0;
};

// One corner of a face: the vertex (numbered from 0) and whether the edge
// from it to the face's next corner is visible.
struct MeshCorner {
  int32_t vertex = 0;
  bool visible = true;
};

struct MeshStore {
  std::vector<SpatialPoint> vertices;
  EdgeSet edges;
  std::vector<MeshCorner> corners;  // of the face being read
  std::vector<int32_t> faceValues;  // a MESH's group 90 values of its faces
  // A polygon mesh keeps three rows of its grid instead.
  std::vector<SpatialPoint> firstRow, previousRow, row;
  // Empties everything, keeping the room for the next mesh.
  void clear();
};

// Keeps `p` as the next vertex of the mesh; a mesh with more vertices than
// it may keep ends the conversion with MemoryFailed, naming the input line at
// `position` and `what` the mesh is.
void keepMeshVertex(ConversionContext& ctx, MeshStore& store, SpatialPoint p, int64_t position,
                    const char* what);

// Draws the edges of one face with these corners, the last joined to the
// first: every visible edge not written before (by this face or another of
// the mesh), as chains that break where an edge is left out and start after
// such an edge. An edge naming a vertex the mesh does not have (yet) is left
// out. More distinct edges than a mesh may keep end the conversion with
// MemoryFailed, naming the line at `position`.
// The corners' visibility is used as scratch.
void drawMeshFace(ConversionContext& ctx, MeshStore& store, std::vector<MeshCorner>& corners,
                  int16_t color, int16_t lineType, int64_t position, const char* what);

}  // namespace tarnovex
