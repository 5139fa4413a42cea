/*
 * Holds each edge back until the next one arrives: lineTo then writes the held edge and stores the
 * new one in its place. moveTo and end write it with 0 for continues, so drawing must finish with
 * end.
 */
#include "entities/spatial_chain.h"

namespace tarnovex {

namespace {

// A chain holds at most this many edges, as the chains of connected lines.
constexpr int16_t kChainLimit = 58;

bool samePoint(const SpatialPoint& a, const SpatialPoint& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

void SpatialChain::moveTo(ConversionContext& ctx, SpatialPoint p) {
  end(ctx);
  last_ = p;
  started_ = true;
}

void SpatialChain::lineTo(ConversionContext& ctx, SpatialPoint p) {
  if (!started_) {
    moveTo(ctx, p);
    return;
  }
  if (samePoint(p, last_)) return;
  if (holding_) {
    ++chained_;
    int16_t continues = 1;
    // Edges 1 to 57 go out with continues 1, the 58th with 0.
    if (chained_ >= kChainLimit) {
      continues = 0;
      chained_ = 0;
    }
    emitSpatialEdge(ctx, held_, color_, lineType_, continues);
  }
  held_[0] = last_;
  held_[1] = p;
  holding_ = true;
  last_ = p;
}

void SpatialChain::end(ConversionContext& ctx) {
  if (holding_) emitSpatialEdge(ctx, held_, color_, lineType_, 0);
  holding_ = false;
  chained_ = 0;
}

}  // namespace tarnovex
