#include "entities/lwpolyline_converter.h"

#include "app/conversion_context.h"
#include "entities/arbitrary_axis.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"
#include "entities/entity_reader.h"
#include "entities/plane_mirror.h"
#include "entities/polyline_converter.h"
#include "orv/drawing_origin.h"

namespace tarnovex {

namespace {

// The vertices of an LWPOLYLINE are runs of groups inside the one entity: a
// group 10 begins each, and its 20, 40, 41 and 42 follow it. A vertex is
// known complete only when the next group 10 or the group 0 after the entity
// has been read, so the x of the next vertex waits here.
class VertexGroups : public VertexSource {
 public:
  // Reads the entity's groups up to its first vertex. False when it has none
  // (the group 0 after the entity has been read then).
  bool begin(ConversionContext& ctx) {
    for (;;) {
      const int16_t code = readVertexGroup(ctx);
      if (code == 0) return false;
      if (code == 10) return true;
    }
  }

  int16_t nextVertex(ConversionContext& ctx) override {
    EntityState& e = ctx.entity;
    // As readVertex leaves a VERTEX entity: widths not given are the
    // polyline's, the bulge 0.
    resetVertexDefaults(ctx);
    e.pointX[0] = nextX_;
    for (;;) {
      const int16_t code = readVertexGroup(ctx);
      const GroupText& value = e.groupValue;
      if (code == 0) {
        last_ = true;
        break;
      }
      if (code == 10) break;
      if (code == 20) e.pointY[0] = drawingY(ctx, decimalValue(value.view()));
      else if (code == 40) e.radius = static_cast<float>(scaledValue(ctx, value.view()));
      else if (code == 41) e.endWidth = static_cast<float>(scaledValue(ctx, value.view()));
      else if (code == 42) e.bulge = static_cast<float>(decimalValue(value.view()));
    }
    // The vertices lie in the plane of the polyline (a VERTEX is mirrored
    // the same way when its header is).
    if (e.polylineMirrored) mirrorVertex(e);
    return 1;
  }

  bool atLastVertex(const ConversionContext&) const override { return last_ && !ended_; }

  // The group 0 after the entity has been read with its last vertex.
  int16_t readEnd(ConversionContext&) override {
    ended_ = true;
    return 1;
  }

 private:
  // Reads one group into EntityState; a group 10 leaves its x for the next
  // vertex.
  int16_t readVertexGroup(ConversionContext& ctx) {
    EntityState& e = ctx.entity;
    const int16_t code = readGroup(ctx, e.groupValue);
    e.groupCode = code;
    if (code == 10) nextX_ = drawingX(ctx, decimalValue(e.groupValue.view()), e.polylineMirrored);
    return code;
  }

  float nextX_ = 0.0f;
  bool last_ = false;
  bool ended_ = false;
};

}  // namespace

int16_t convertLwPolyline(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  // The header: the whole entity read once for its layer, colour, line type,
  // flags, elevation, thickness, constant width and extrusion (which comes
  // after the vertices).
  e.flags = 0;
  const int32_t start = inputPosition(ctx);
  if (readEntityGroups(ctx) == -1) return -1;
  const PlaneScope plane(ctx);
  const bool closed = takePolylineHeader(ctx, e.constantWidth, e.constantWidth);

  if (closed) {
    // The closing segment leaves the last vertex: read up to it first.
    seekInput(ctx, start);
    VertexGroups scan;
    if (!scan.begin(ctx)) return 1;
    do {
      scan.nextVertex(ctx);
    } while (!scan.atLastVertex(ctx));
    takeVertex(ctx);
  }
  seekInput(ctx, start);
  VertexGroups vertices;
  if (!vertices.begin(ctx)) return 1;
  return convertVertices(ctx, vertices, closed);
}

}  // namespace tarnovex
