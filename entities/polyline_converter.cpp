#include "entities/polyline_converter.h"

#include <cmath>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "entities/arbitrary_axis.h"
#include "entities/entity_reader.h"
#include "entities/polyline_3d.h"
#include "entities/polyline_arc_segments.h"
#include "entities/polyline_straight_segments.h"

namespace tarnovex {

namespace {

// The two vertices a closed polyline replays after its SEQEND, and where the
// replay stands.
struct ClosingReplay {
  int16_t countdown = 0;
  int16_t index = 0;
  SavedVertex vertices[2];
};

SavedVertex saveVertex(const EntityState& e) {
  return SavedVertex{e.radius, e.endWidth, e.pointX[0], e.pointY[0], e.bulge};
}

void restoreVertex(EntityState& e, const SavedVertex& v) {
  e.radius = v.startWidth;
  e.endWidth = v.endWidth;
  e.pointX[0] = v.x;
  e.pointY[0] = v.y;
  e.bulge = v.bulge;
}

// While the drawing is measured its unit is 1: corners on whole units would
// be whole drawing units, and would saturate where the drawing reaches past
// 32767. The measure takes them where they lie.
void measuredCorners(SegmentSlot& s, int i, const SideStep& step) {
  double ox = 0.0;
  double oy = 0.0;
  sideOffset(step, s.width[i] / 2.0, ox, oy);
  s.cornerX[i] = static_cast<float>(s.x[i] + ox);
  s.cornerY[i] = static_cast<float>(s.y[i] + oy);
  s.cornerX[i + 2] = static_cast<float>(s.x[i] - ox);
  s.cornerY[i + 2] = static_cast<float>(s.y[i] - oy);
}

// The outline of a straight segment: at each vertex the two corners half its
// width to either side, or the vertex itself where the width is 0. The step
// across the segment is found once for both ends.
void straightCorners(SegmentSlot& s, bool measuring) {
  const float dx = static_cast<float>(static_cast<double>(s.x[1]) - s.x[0]);
  const float dy = static_cast<float>(static_cast<double>(s.y[1]) - s.y[0]);
  SideStep step;
  bool stepKnown = false;
  for (int i = 0; i < 2; ++i) {
    const float w = s.width[i];
    if (w == 0.0f) {
      s.cornerX[i] = s.cornerX[i + 2] = s.x[i];
      s.cornerY[i] = s.cornerY[i + 2] = s.y[i];
      continue;
    }
    if (!stepKnown) {
      step = sideStep(dx, dy);
      stepKnown = true;
    }
    if (measuring) {
      measuredCorners(s, i, step);
      continue;
    }
    int16_t outX[2];
    int16_t outY[2];
    offsetCorners(s.x[i], s.y[i], step, w / 2.0, outX, outY);
    s.cornerX[i] = outX[0];
    s.cornerY[i] = outY[0];
    s.cornerX[i + 2] = outX[1];
    s.cornerY[i + 2] = outY[1];
  }
}

// One cycle for the vertex in EntityState: it ends `current`, the segment
// before it is joined and written, and it starts the next `current`.
void vertexCycle(ConversionContext& ctx, ClosingReplay& replay) {
  EntityState& e = ctx.entity;
  PolylineState& p = ctx.polyline;
  SegmentSlot& current = p.current;
  current.x[1] = e.pointX[0];
  current.y[1] = e.pointY[0];
  if (p.currentKind == SegmentKind::Straight) {
    straightCorners(current, ctx.measuring);
  } else if (p.currentKind == SegmentKind::Arc) {
    bulgeArc(current.x, current.y, current.bulge, current.centerX, current.centerY,
             current.radius);
  }

  // A closed polyline keeps its first two vertices for the replay; the
  // closing segment is joined at the first vertex then, but written last.
  bool emitNow = p.closing == 0;
  if (p.closing == 1) {
    const int16_t t = replay.countdown;
    replay.countdown = static_cast<int16_t>(t - 1);
    if (t == 0) {
      p.closing = 0;
      emitNow = true;
    } else {
      replay.vertices[2 - t] = saveVertex(e);
      emitNow = replay.countdown == 0;
    }
  }
  if (emitNow) {
    if (p.previousKind == SegmentKind::Straight) emitStraightSegment(ctx);
    else if (p.previousKind == SegmentKind::Arc) emitArcSegment(ctx);
  }

  p.previous = current;
  p.previousKind = p.currentKind;
  takeVertex(ctx);
}

}  // namespace

void resetVertexDefaults(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  e.radius = ctx.polyline.defaultStartWidth;
  e.endWidth = ctx.polyline.defaultEndWidth;
  e.bulge = 0.0f;
}

int16_t readVertex(ConversionContext& ctx) {
  resetVertexDefaults(ctx);
  return readEntityGroups(ctx);
}

void takeVertex(ConversionContext& ctx) {
  const EntityState& e = ctx.entity;
  PolylineState& p = ctx.polyline;
  p.current.width[0] = e.radius;
  p.current.width[1] = e.endWidth;
  p.current.x[0] = p.previous.x[1] = e.pointX[0];
  p.current.y[0] = p.previous.y[1] = e.pointY[0];
  p.current.bulge = e.bulge;
  p.currentKind = e.bulge == 0.0f ? SegmentKind::Straight : SegmentKind::Arc;
}

void skipToLastVertex(ConversionContext& ctx) {
  // A vertex on an unknown layer does not stop the scan; the main pass stops
  // there instead. Without a SEQEND the input's end stops it.
  readEntitiesUpTo(ctx, "SEQEND", resetVertexDefaults);
  takeVertex(ctx);
}

namespace {

// The VERTEX entities after a POLYLINE header, up to its SEQEND, each read
// as readVertex reads it.
class VertexEntities : public VertexSource {
 public:
  int16_t nextVertex(ConversionContext& ctx) override {
    resetVertexDefaults(ctx);
    return readVertexGroups(ctx, layer_);
  }
  bool atLastVertex(const ConversionContext& ctx) const override {
    return ctx.entity.groupValue == "SEQEND";
  }
  int16_t readEnd(ConversionContext& ctx) override { return nextVertex(ctx); }

 private:
  LayerMemo layer_;
};

}  // namespace

int16_t convertVertices(ConversionContext& ctx, VertexSource& source, bool closed) {
  EntityState& e = ctx.entity;
  PolylineState& p = ctx.polyline;
  ClosingReplay replay;
  if (closed) {
    p.closing = 1;
    replay.countdown = 2;
    replay.index = 0;
  }
  int16_t endSeen = 0;
  if (source.nextVertex(ctx) == -1) return -1;

  for (;;) {
    vertexCycle(ctx, replay);
    if (source.atLastVertex(ctx)) {
      endSeen = 1;
      if (!closed) {
        // What ends the vertices: one more cycle writes the last segment
        // with nothing after it.
        p.currentKind = SegmentKind::End;
        if (source.readEnd(ctx) == -1) return -1;
        continue;
      }
    } else if (endSeen == 0) {
      if (source.nextVertex(ctx) == -1) return -1;
      continue;
    }
    if (!closed || replay.index >= 2) return 1;
    restoreVertex(e, replay.vertices[replay.index]);
    ++replay.index;
  }
}

bool takePolylineHeader(ConversionContext& ctx, float startWidth, float endWidth) {
  const EntityState& e = ctx.entity;
  PolylineState& p = ctx.polyline;
  p.previousKind = SegmentKind::None;
  p.currentKind = SegmentKind::None;
  p.defaultStartWidth = startWidth;
  p.defaultEndWidth = endWidth;
  p.lineType = e.lineType;
  p.color = e.color;
  p.elevation = e.elevation;
  p.thickness = e.thickness;
  p.polylineFlags = e.flags;
  p.closing = 0;
  return (p.polylineFlags & 1) != 0;
}

int16_t convertPolyline(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  e.flags = 0;
  e.radius = 0.0f;
  e.endWidth = 0.0f;
  const int32_t savedPosition = inputPosition(ctx);

  if (readEntityGroups(ctx) == -1) return -1;
  const bool closed = takePolylineHeader(ctx, e.radius, e.endWidth);
  if (ctx.run.modern && spatialPolyline(ctx)) return convertSpatialPolyline(ctx);
  const PlaneScope plane(ctx);

  if (closed) {
    // The closing segment leaves the last vertex: find it, then read the
    // header again so that the first vertex comes next.
    skipToLastVertex(ctx);
    seekInput(ctx, savedPosition);
    e.flags = 0;
    e.radius = 0.0f;
    e.endWidth = 0.0f;
    readEntityGroups(ctx);
  }
  if (e.groupValue != "VERTEX") return 1;
  VertexEntities vertices;
  return convertVertices(ctx, vertices, closed);
}

}  // namespace tarnovex
