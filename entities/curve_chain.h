#pragma once
// One chain of edges along a flattened curve or a boundary path, sent through
// the edge writer in pieces of at most 58 edges.

#include <cstdint>

#include "entities/bspline_curve.h"

namespace tarnovex {

struct ConversionContext;

// The look of the chain's edges: resolved colour and line type, elevation and
// thickness in ORV units; `mirrored` draws every point with its x negated
// (a plane seen from below).
struct ChainStyle {
  int16_t color = 0;
  int16_t lineType = 0;
  double elevation = 0.0;
  double thickness = 0.0;
  bool mirrored = false;
  // The points lie in space (a SPLINE whose points differ in z): each point
  // is drawn at its own z, the edges as edges in space.
  bool spatial = false;
};

class CurveChain : public CurvePoints {
 public:
  CurveChain(ConversionContext& ctx, const ChainStyle& style) : ctx_(ctx), style_(style) {}

  // The next point, in ORV units, stored as single precision. A point that
  // rounds to the last one's ORV point, both drawn as the edge writer draws
  // them (in the entity's plane, placed in the block instance), adds nothing,
  // so that near points do not break the chain.
  void add(double x, double y) override;
  // The next point with its z: at that height in a spatial chain, else as
  // add(x, y).
  void addSpatial(double x, double y, double z) override;
  // Back to the first point, then ends the chain.
  void close();
  // Ends the chain at the last point; the next point starts a new chain.
  void end();

 private:
  bool sameOrvPoint(float x, float y, float z) const;
  // The next point as it is stored (mirrored already); z counts only in a
  // spatial chain.
  void addStored(float x, float y, float z);

  ConversionContext& ctx_;
  ChainStyle style_;
  bool started_ = false;
  float firstX_ = 0.0f, firstY_ = 0.0f, firstZ_ = 0.0f;
  float lastX_ = 0.0f, lastY_ = 0.0f, lastZ_ = 0.0f;
  int edges_ = 0;  // edges in the open chain
};

}  // namespace tarnovex
