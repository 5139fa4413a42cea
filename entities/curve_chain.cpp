#include "entities/curve_chain.h"

#include "app/conversion_context.h"
#include "entities/block_transform.h"
#include "orv/coordinates.h"
#include "orv/edge_records.h"

namespace tarnovex {

namespace {

constexpr int kChainEdges = 58;

}  // namespace

bool CurveChain::sameOrvPoint(float x, float y) const {
  // While the drawing is measured its units are not ORV units yet: every
  // point counts.
  if (ctx_.measuring) return x == lastX_ && y == lastY_;
  float xs[2] = {lastX_, x};
  float ys[2] = {lastY_, y};
  float z = 0.0f;
  float h = 0.0f;
  if (ctx_.transform.insideBlock != 0) transformPoints(ctx_.transform, xs, ys, z, h, 2);
  return roundCoordinate(xs[0]) == roundCoordinate(xs[1]) &&
         roundCoordinate(ys[0]) == roundCoordinate(ys[1]);
}

void CurveChain::add(double x, double y) {
  addStored(static_cast<float>(style_.mirrored ? -x : x), static_cast<float>(y));
}

void CurveChain::addStored(float fx, float fy) {
  if (!started_) {
    started_ = true;
    firstX_ = lastX_ = fx;
    firstY_ = lastY_ = fy;
    return;
  }
  // An edge that the writer would find without length would end the chain
  // there: the point is passed over, and the chain goes on from the last one
  // (which lies within rounding of it).
  if (sameOrvPoint(fx, fy)) return;
  // A chain holds at most 58 edges: the 58th ends it and the next edge
  // starts a new one at the same point.
  edges_ = edges_ + 1 == kChainEdges ? 0 : edges_ + 1;
  const int16_t continues = edges_ == 0 ? 0 : 1;
  const float xs[2] = {lastX_, fx};
  const float ys[2] = {lastY_, fy};
  emitEdge(ctx_, xs, ys, style_.color, style_.lineType, style_.elevation, style_.thickness,
           continues);
  lastX_ = fx;
  lastY_ = fy;
}

void CurveChain::close() {
  if (started_) addStored(firstX_, firstY_);
  end();
}

void CurveChain::end() {
  // The zero-length edge ends an open chain with the end mark, as an arc's
  // chain ends.
  const float origin[2] = {0.0f, 0.0f};
  emitEdge(ctx_, origin, origin, style_.color, style_.lineType, style_.elevation,
           style_.thickness, 0);
  started_ = false;
  edges_ = 0;
}

}  // namespace tarnovex
