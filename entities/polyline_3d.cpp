#include "entities/polyline_3d.h"

#include "app/conversion_context.h"
#include "entities/entity_reader.h"
#include "entities/polyface_mesh.h"
#include "entities/polyline_converter.h"
#include "entities/spatial_chain.h"

namespace tarnovex {

namespace {

constexpr int16_t kClosed = 1;
constexpr int16_t kSpatial = 8;
constexpr int16_t kPolygonMesh = 16;
constexpr int16_t kClosedInN = 32;
constexpr int16_t kPolyface = 64;
// A vertex of a spline's frame: not on the curve drawn.
constexpr int16_t kFrameVertex = 16;

// One chain through the vertices, back to the first when closed.
void convert3dPolyline(ConversionContext& ctx) {
  const PolylineState& p = ctx.polyline;
  SpatialChain chain(p.color, p.lineType);
  SpatialPoint first;
  int32_t count = 0;
  while (nextSpatialVertex(ctx)) {
    if ((ctx.entity.flags & kFrameVertex) != 0) continue;
    const SpatialPoint v = vertexPoint(ctx);
    if (count == 0) first = v;
    chain.lineTo(ctx, v);
    ++count;
  }
  if ((p.polylineFlags & kClosed) != 0 && count >= 2) chain.lineTo(ctx, first);
  chain.end(ctx);
}

void drawRow(ConversionContext& ctx, const std::vector<SpatialPoint>& row, bool closed) {
  const PolylineState& p = ctx.polyline;
  SpatialChain chain(p.color, p.lineType);
  for (const SpatialPoint& v : row) chain.lineTo(ctx, v);
  if (closed) chain.lineTo(ctx, row.front());
  chain.end(ctx);
}

// The edges from each vertex of one row to the vertex below it in the other,
// each its own chain.
void drawColumns(ConversionContext& ctx, const std::vector<SpatialPoint>& from,
                 const std::vector<SpatialPoint>& to) {
  const PolylineState& p = ctx.polyline;
  for (size_t j = 0; j < from.size() && j < to.size(); ++j) {
    SpatialChain chain(p.color, p.lineType);
    chain.moveTo(ctx, from[j]);
    chain.lineTo(ctx, to[j]);
    chain.end(ctx);
  }
}

// The M x N grid of vertices, row by row (N vertices each), as its grid
// lines: each row one chain, closed when bit 32 is set; the edges between
// rows, and from the last row back to the first when bit 1 is set. Only the
// first, the previous and the current row are kept. Vertices past M x N are
// passed over; a grid cut short is drawn as far as it goes; a count below 1
// draws nothing.
void convertPolygonMesh(ConversionContext& ctx, int16_t m, int16_t n) {
  const PolylineState& p = ctx.polyline;
  MeshStore& store = ctx.mesh;
  store.clear();
  std::vector<SpatialPoint>& first = store.firstRow;
  std::vector<SpatialPoint>& previous = store.previousRow;
  std::vector<SpatialPoint>& row = store.row;
  // A row of two closed in N, or two rows closed in M, would draw its edges twice.
  const bool closedN = (p.polylineFlags & kClosedInN) != 0 && n > 2;
  const bool closedM = (p.polylineFlags & kClosed) != 0 && m > 2;
  int32_t rows = 0;
  const auto finishRow = [&] {
    drawRow(ctx, row, closedN && static_cast<int32_t>(row.size()) == n);
    if (rows > 0) drawColumns(ctx, previous, row);
    if (rows == 0) first = row;
    previous.swap(row);
    row.clear();
    ++rows;
  };
  while (nextSpatialVertex(ctx)) {
    if ((ctx.entity.flags & kFrameVertex) != 0 || m < 1 || n < 1 || rows >= m) continue;
    row.push_back(vertexPoint(ctx));
    if (static_cast<int32_t>(row.size()) == n) finishRow();
  }
  if (!row.empty()) finishRow();
  if (closedM && rows == m) drawColumns(ctx, previous, first);
}

}  // namespace

bool spatialPolyline(const ConversionContext& ctx) {
  return (ctx.polyline.polylineFlags & (kSpatial | kPolygonMesh | kPolyface)) != 0;
}

bool nextSpatialVertex(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  if (e.groupValue == "SEQEND") {
    readEntityGroups(ctx);
    return false;
  }
  if (e.groupValue != "VERTEX") return false;
  e.flags = 0;
  readVertex(ctx);
  return true;
}

SpatialPoint vertexPoint(const ConversionContext& ctx) {
  const EntityState& e = ctx.entity;
  return {e.pointX[0], e.pointY[0], e.pointZ[0]};
}

int16_t convertSpatialPolyline(ConversionContext& ctx) {
  const PolylineState& p = ctx.polyline;
  EntityState& e = ctx.entity;
  // Their vertices are drawing coordinates whatever the header's extrusion.
  e.polylineMirrored = false;
  if ((p.polylineFlags & kPolyface) != 0) {
    convertPolyfaceMesh(ctx);
  } else if ((p.polylineFlags & kPolygonMesh) != 0) {
    // The header's groups 71 and 72, before the vertices overwrite them.
    convertPolygonMesh(ctx, e.rowCount, e.faceVertices[1]);
  } else {
    convert3dPolyline(ctx);
  }
  return 1;
}

}  // namespace tarnovex
