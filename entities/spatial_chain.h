#pragma once
// A chain of edges in space written one vertex late, so that each edge is
// sent knowing whether the chain goes on after it (3D polylines and meshes).

#include <cstdint>

#include "orv/spatial_edges.h"

namespace tarnovex {

struct ConversionContext;

class SpatialChain {
 public:
  SpatialChain(int16_t color, int16_t lineType) : color_(color), lineType_(lineType) {}

  // Ends the chain drawn so far; the next edge starts at `p`.
  void moveTo(ConversionContext& ctx, SpatialPoint p);
  // The edge from the chain's last point to `p` (nothing when they are the
  // same point, or when the chain has no point yet: `p` is then its start).
  void lineTo(ConversionContext& ctx, SpatialPoint p);
  // Writes the edge still held, ending the chain. The chain may go on with
  // moveTo.
  void end(ConversionContext& ctx);

 private:
  int16_t color_;
  int16_t lineType_;
  bool started_ = false;
  bool holding_ = false;
  int16_t chained_ = 0;  // edges written with the chain going on
  SpatialPoint last_;
  SpatialPoint held_[2];
};

}  // namespace tarnovex
