#include "entities/curve_chain.h"

#include "orv/edge_records.h"

namespace tarnovex {

namespace {

constexpr int kChainEdges = 58;

}  // namespace

void CurveChain::add(double x, double y) {
  const float fx = static_cast<float>(style_.mirrored ? -x : x);
  const float fy = static_cast<float>(y);
  if (!started_) {
    started_ = true;
    firstX_ = lastX_ = fx;
    firstY_ = lastY_ = fy;
    return;
  }
  if (fx == lastX_ && fy == lastY_) return;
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
  if (started_) {
    const bool mirrored = style_.mirrored;
    style_.mirrored = false;  // the first point is stored mirrored already
    add(firstX_, firstY_);
    style_.mirrored = mirrored;
  }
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
