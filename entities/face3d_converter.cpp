#include "entities/face3d_converter.h"

#include "app/conversion_context.h"
#include "entities/entity_reader.h"
#include "orv/spatial_edges.h"

namespace tarnovex {

namespace {

bool sameCorner(const SpatialPoint& a, const SpatialPoint& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

int16_t convertFace3d(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  // The invisible-edge bits are the face's own, never inherited.
  e.flags = 0;
  if (readEntityGroups(ctx) == -1) return -1;
  SpatialPoint corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {e.pointX[i], e.pointY[i], e.pointZ[i]};

  // The drawn edges in outline order: edge i runs from corner i to corner
  // i + 1; `hidden` edges break the chain, equal corners are no edge at all.
  int16_t edges[4];
  bool hidden[4];
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    if (sameCorner(corners[i], corners[(i + 1) % 4])) continue;
    edges[count] = static_cast<int16_t>(i);
    hidden[count] = (e.flags & (1 << i)) != 0;
    ++count;
  }
  int first = 0;
  for (int k = 0; k < count; ++k) {
    if (hidden[k]) {
      first = (k + 1) % count;
      break;
    }
  }
  for (int k = 0; k < count; ++k) {
    const int at = (first + k) % count;
    if (hidden[at]) continue;
    const bool last = k + 1 == count || hidden[(at + 1) % count];
    const int i = edges[at];
    const SpatialPoint ends[2] = {corners[i], corners[(i + 1) % 4]};
    emitSpatialEdge(ctx, ends, e.color, e.lineType, last ? 0 : 1);
  }
  return 1;
}

}  // namespace tarnovex
