#include "entities/line_converter.h"

#include "app/conversion_context.h"
#include "entities/arbitrary_axis.h"
#include "entities/entity_reader.h"
#include "entities/measured_pieces.h"
#include "entities/tilted_plane.h"
#include "orv/coordinates.h"
#include "orv/edge_records.h"
#include "orv/spatial_edges.h"

namespace tarnovex {

namespace {

// A chain holds at most this many connected lines.
constexpr int16_t kChainLimit = 58;

struct HeldLine {
  float x[2];
  float y[2];
  int16_t color;
  int16_t lineType;
  float elevation;
  float thickness;
  float z[2];  // the heights of its ends: both the elevation unless sloped
  bool sloped;
  // With -M, a thickness along a tilted extrusion: the band's sweep.
  bool tilted;
  SpatialPoint sweep;
};

// With -M a LINE without a group 38 whose ends differ in z runs from the one
// height to the other.
bool slopedLine(const EntityState& e) {
  return !e.hasElevation && e.pointZ[0] != e.pointZ[1];
}

HeldLine takeLine(const ConversionContext& ctx) {
  const EntityState& e = ctx.entity;
  const bool sloped = slopedLine(e);
  bool tilted = false;
  SpatialPoint sweep;
  if (ctx.run.modern && e.thickness != 0.0f) {
    const EntityPlane plane = entityPlane(e);
    tilted = plane.tilted;
    sweep = inPlane(plane, 0.0, 0.0, e.thickness);
  }
  return HeldLine{{e.pointX[0], e.pointX[1]},
                  {e.pointY[0], e.pointY[1]},
                  e.color,
                  e.lineType,
                  e.elevation,
                  e.thickness,
                  {sloped ? e.pointZ[0] : e.elevation, sloped ? e.pointZ[1] : e.elevation},
                  sloped,
                  tilted,
                  sweep};
}

// The height at which the line in the entity state starts.
float startHeight(const EntityState& e) { return slopedLine(e) ? e.pointZ[0] : e.elevation; }

void emitLine(ConversionContext& ctx, const HeldLine& line, int16_t continues) {
  if (line.tilted && roundCoordinate(line.thickness) != 0) {
    const SpatialPoint ends[2] = {{line.x[0], line.y[0], line.z[0]}, {line.x[1], line.y[1], line.z[1]}};
    drawSweptBand(ctx, ends, line.sweep, line.color, line.lineType);
    return;
  }
  if (!line.sloped) {
    // While measuring, a flat line of the drawing itself hands its two ends
    // on as they are: inside the box, they leave it as it is.
    if (ctx.run.passOverLines && measuredAsComputed(ctx) &&
        insideMeasured(ctx.measured, line.x[0], line.y[0]) &&
        insideMeasured(ctx.measured, line.x[1], line.y[1])) {
      return;
    }
    emitEdge(ctx, line.x, line.y, line.color, line.lineType, line.elevation, line.thickness,
             continues);
    return;
  }
  const SpatialPoint ends[2] = {{line.x[0], line.y[0], line.z[0]}, {line.x[1], line.y[1], line.z[1]}};
  emitSpatialLine(ctx, ends, line.thickness, line.color, line.lineType, continues);
}

}  // namespace

int16_t convertLine(ConversionContext& ctx) {
  const EntityState& e = ctx.entity;
  int16_t counter = 0;
  if (readEntityGroups(ctx) == -1) return -1;
  for (;;) {
    if (!(e.groupValue == "LINE")) {
      emitLine(ctx, takeLine(ctx), 0);
      return 1;
    }
    // A line is written only once its successor is known, so the
    // continuation flag always tells the truth.
    const HeldLine held = takeLine(ctx);
    if (readEntityGroups(ctx) == -1) {
      emitLine(ctx, held, 0);
      return 1;
    }
    const bool continues = e.pointX[0] == held.x[1] && e.pointY[0] == held.y[1] &&
                           e.color == held.color && startHeight(e) == held.z[1] &&
                           e.thickness == 0.0f && e.lineType == held.lineType;
    int16_t flag = 0;
    if (continues) {
      ++counter;
      if (counter < kChainLimit) {
        flag = 1;
      } else {
        counter = 0;
      }
    } else {
      counter = 0;
    }
    emitLine(ctx, held, flag);
  }
}

}  // namespace tarnovex
