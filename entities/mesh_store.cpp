/*
 * Holds the vertices of a mesh and draws its faces, writing an edge shared by several faces once.
 * keepMeshVertex fills the list that drawMeshFace looks corners up in; each edge is offered to
 * EdgeSet, and only new ones reach the SpatialChain. The store has to be cleared between meshes,
 * or edges of the last one would suppress edges of the next.
 */
#include "entities/mesh_store.h"

#include <string>
#include <utility>

#include "app/conversion_context.h"
#include "entities/spatial_chain.h"

namespace tarnovex {

namespace {

// No edge has this key: with vertex numbers up to 32767 the largest is 0x7FFF7FFF.
constexpr uint32_t kEmpty = 0xFFFFFFFFu;

uint32_t edgeKey(int32_t a, int32_t b) {
  // Smaller number first, so both directions share a key: 7-2 and 2-7 give 2 * 65536 + 7 = 131079.
  if (a > b) std::swap(a, b);
  return static_cast<uint32_t>(a) * 65536u + static_cast<uint32_t>(b);
}

}  // namespace

void EdgeSet::clear() {
  slots_.assign(slots_.size(), kEmpty);
  size_ = 0;
}

// Also makes the first table, as insert finds 0 >= 0 on an empty one. Sizes stay powers of two,
// which the mask relies on, and every key is placed anew because its slot depends on the mask.
void EdgeSet::grow() {
  std::vector<uint32_t> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, kEmpty);
  const uint32_t mask = static_cast<uint32_t>(slots_.size() - 1);
  for (const uint32_t key : old) {
    if (key == kEmpty) continue;
    uint32_t at = (key * 2654435761u) & mask;
    while (slots_[at] != kEmpty) at = (at + 1) & mask;
    slots_[at] = key;
  }
}

bool EdgeSet::insert(int32_t a, int32_t b) {
  // At most half full, so that a search ends soon.
  if (static_cast<size_t>(size_) * 2 >= slots_.size()) grow();
  const uint32_t key = edgeKey(a, b);
  const uint32_t mask = static_cast<uint32_t>(slots_.size() - 1);
  uint32_t at = (key * 2654435761u) & mask;
  while (slots_[at] != kEmpty) {
    if (slots_[at] == key) return false;
    at = (at + 1) & mask;
  }
  slots_[at] = key;
  ++size_;
  return true;
}

void MeshStore::clear() {
  vertices.clear();
  edges.clear();
  corners.clear();
  faceValues.clear();
  firstRow.clear();
  previousRow.clear();
  row.clear();
}

void keepMeshVertex(ConversionContext& ctx, MeshStore& store, SpatialPoint p, int64_t position,
                    const char* what) {
  if (static_cast<int32_t>(store.vertices.size()) >= kMaxMeshVertices) {
    fatal(ctx, ErrorCode::MemoryFailed,
          std::string(what) + " has more than " + std::to_string(kMaxMeshVertices) +
              " vertices, the most a mesh may keep",
          position);
  }
  store.vertices.push_back(p);
}

void drawMeshFace(ConversionContext& ctx, MeshStore& store, std::vector<MeshCorner>& corners,
                  int16_t color, int16_t lineType, int64_t position, const char* what) {
  const size_t n = corners.size();
  if (n < 2) return;
  const int32_t count = static_cast<int32_t>(store.vertices.size());
  // Which edges are drawn, marked in `visible`; first the one after a gap.
  size_t first = 0;
  bool gap = false;
  for (size_t k = 0; k < n; ++k) {
    MeshCorner& c = corners[k];
    const int32_t a = c.vertex;
    const int32_t b = corners[(k + 1) % n].vertex;
    if (c.visible) {
      // The range tests come first, so insert sees valid numbers only. In a face of two corners
      // the way back is already in the set, and the edge is drawn once.
      c.visible = a >= 0 && b >= 0 && a < count && b < count && store.edges.insert(a, b);
      if (store.edges.size() > kMaxMeshEdges) {
        fatal(ctx, ErrorCode::MemoryFailed,
              std::string(what) + " has more than " + std::to_string(kMaxMeshEdges) +
                  " edges, the most a mesh may keep",
              position);
      }
    }
    // Starting after the first gap keeps a run across the last corner in one chain: with four
    // corners and only edge 1 left out, the order 2, 3, 0 is one chain.
    if (!c.visible && !gap) {
      gap = true;
      first = (k + 1) % n;
    }
  }
  SpatialChain chain(color, lineType);
  for (size_t k = 0; k < n; ++k) {
    const size_t at = (first + k) % n;
    const MeshCorner& c = corners[at];
    if (!c.visible) {
      chain.end(ctx);
      continue;
    }
    const SpatialPoint& from = store.vertices[static_cast<size_t>(c.vertex)];
    const SpatialPoint& to = store.vertices[static_cast<size_t>(corners[(at + 1) % n].vertex)];
    if (k == 0 || !corners[(at + n - 1) % n].visible) chain.moveTo(ctx, from);
    chain.lineTo(ctx, to);
  }
  chain.end(ctx);
}

}  // namespace tarnovex
