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
};

class CurveChain : public CurvePoints {
 public:
  CurveChain(ConversionContext& ctx, const ChainStyle& style) : ctx_(ctx), style_(style) {}

  // The next point, in ORV units, stored as single precision. A point that
  // rounds (placed in the block instance) to the last one's ORV point adds
  // nothing, so that near points do not break the chain.
  void add(double x, double y) override;
  // Back to the first point, then ends the chain.
  void close();
  // Ends the chain at the last point; the next point starts a new chain.
  void end();

 private:
  bool sameOrvPoint(float x, float y) const;
  // The next point as it is stored (mirrored already).
  void addStored(float x, float y);

  ConversionContext& ctx_;
  ChainStyle style_;
  bool started_ = false;
  float firstX_ = 0.0f, firstY_ = 0.0f;
  float lastX_ = 0.0f, lastY_ = 0.0f;
  int edges_ = 0;  // edges in the open chain
};

}  // namespace tarnovex
