#include "entities/curve_chain.h"

#include "app/conversion_context.h"
#include "entities/arbitrary_axis.h"
#include "entities/block_transform.h"
#include "orv/coordinates.h"
#include "orv/edge_records.h"
#include "orv/spatial_edges.h"

namespace tarnovex {

namespace {

constexpr int kChainEdges = 58;

bool sameRounded(const SpatialPoint& a, const SpatialPoint& b) {
  return roundCoordinate(a.x) == roundCoordinate(b.x) && roundCoordinate(a.y) == roundCoordinate(b.y) &&
         roundCoordinate(a.z) == roundCoordinate(b.z);
}

}  // namespace

bool CurveChain::sameOrvPoint(float x, float y, float z) const {
  // While the drawing is measured its units are not ORV units yet: every
  // point counts.
  if (ctx_.measuring) return x == lastX_ && y == lastY_ && (!style_.spatial || z == lastZ_);
  if (style_.spatial) {
    return sameRounded(placedPoint(ctx_, {lastX_, lastY_, lastZ_}), placedPoint(ctx_, {x, y, z}));
  }
  if (ctx_.plane.tilted || ctx_.transform.spatial) {
    // Drawn in space: the points in the entity's plane at its elevation,
    // then placed in the block instance, as the edge writer takes them.
    const double elevation = style_.elevation;
    return sameRounded(placedPoint(ctx_, inPlane(ctx_.plane, lastX_, lastY_, elevation)),
                       placedPoint(ctx_, inPlane(ctx_.plane, x, y, elevation)));
  }
  float xs[2] = {lastX_, x};
  float ys[2] = {lastY_, y};
  float flatZ = 0.0f;
  float h = 0.0f;
  if (ctx_.transform.insideBlock != 0) transformPoints(ctx_.transform, xs, ys, flatZ, h, 2);
  return roundCoordinate(xs[0]) == roundCoordinate(xs[1]) &&
         roundCoordinate(ys[0]) == roundCoordinate(ys[1]);
}

void CurveChain::add(double x, double y) {
  addStored(static_cast<float>(style_.mirrored ? -x : x), static_cast<float>(y),
            static_cast<float>(style_.elevation));
}

void CurveChain::addSpatial(double x, double y, double z) {
  if (!style_.spatial) return add(x, y);
  addStored(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void CurveChain::addStored(float fx, float fy, float fz) {
  if (!started_) {
    started_ = true;
    firstX_ = lastX_ = fx;
    firstY_ = lastY_ = fy;
    firstZ_ = lastZ_ = fz;
    return;
  }
  // An edge that the writer would find without length would end the chain
  // there: the point is passed over, and the chain goes on from the last one
  // (which lies within rounding of it).
  if (sameOrvPoint(fx, fy, fz)) return;
  // A chain holds at most 58 edges: the 58th ends it and the next edge
  // starts a new one at the same point.
  edges_ = edges_ + 1 == kChainEdges ? 0 : edges_ + 1;
  const int16_t continues = edges_ == 0 ? 0 : 1;
  if (style_.spatial) {
    const SpatialPoint ends[2] = {{lastX_, lastY_, lastZ_}, {fx, fy, fz}};
    emitSpatialLine(ctx_, ends, style_.thickness, style_.color, style_.lineType, continues);
  } else {
    const float xs[2] = {lastX_, fx};
    const float ys[2] = {lastY_, fy};
    emitEdge(ctx_, xs, ys, style_.color, style_.lineType, style_.elevation, style_.thickness,
             continues);
  }
  lastX_ = fx;
  lastY_ = fy;
  lastZ_ = fz;
}

void CurveChain::close() {
  if (started_) addStored(firstX_, firstY_, firstZ_);
  end();
}

void CurveChain::end() {
  if (style_.spatial) {
    // An edge without length ends an open chain in space with the end mark.
    const SpatialPoint origin[2] = {};
    emitSpatialEdge(ctx_, origin, style_.color, style_.lineType, 0);
  } else {
    // The zero-length edge ends an open chain with the end mark, as an arc's
    // chain ends.
    const float origin[2] = {0.0f, 0.0f};
    emitEdge(ctx_, origin, origin, style_.color, style_.lineType, style_.elevation,
             style_.thickness, 0);
  }
  started_ = false;
  edges_ = 0;
}

}  // namespace tarnovex
