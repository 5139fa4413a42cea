#pragma once
// The groups of one spline as they are read (a SPLINE entity, or a spline
// edge of a HATCH boundary path) and the curve they make. The counts a
// drawing writes are not needed and not trusted: the knots, points and
// weights are taken as they come, up to limits that keep memory small.

#include <cstdint>
#include <string>
#include <vector>

#include "entities/bspline_curve.h"
#include "entities/fit_point_spline.h"

namespace tarnovex {

struct ConversionContext;

// The most control points one spline may have, and fit points (which become
// three control points each).
constexpr size_t kMaxSplinePoints = 16384;
constexpr size_t kMaxFitPoints = 4096;

class SplineGroups {
 public:
  // `what` names the spline in diagnostics ("SPLINE", "HATCH spline edge").
  // A spline that holds more than the limits allow ends the conversion at
  // the group that goes past one, or, with `deferFaults`, when it is drawn
  // (the groups after it are passed over until begin), so that the groups
  // can be taken while the entity is still being read.
  explicit SplineGroups(const char* what, bool deferFaults = false)
      : what_(what), deferFaults_(deferFaults) {}

  // Forgets the last spline; `position` is the line diagnostics name until a
  // degree is read.
  void begin(int64_t position);
  // The degree, read from the group just read.
  void degree(ConversionContext& ctx, int16_t value);
  void knot(ConversionContext& ctx, double value);
  void weight(ConversionContext& ctx, double value);
  // A control point begins with its x; y and z go to the last one begun.
  void controlX(ConversionContext& ctx, double x);
  void controlY(double y);
  void controlZ(double z);
  void fitX(ConversionContext& ctx, double x);
  void fitY(double y);
  void fitZ(double z);
  FitTangents& tangents() { return tangents_; }
  // The z of the first control point (of the first fit point without
  // control points); 0 without points.
  double firstZ() const;
  // True when the points the curve is drawn from (the control points, or the
  // fit points without them) all have the first one's z: the curve lies in
  // the plane at that height.
  bool level() const;

  // Hands `out` the points of the curve: from the control points when there
  // are any, else through the fit points. A curve that cannot be evaluated
  // (a degree that does not fit the knots, ...) ends the conversion with a
  // diagnostic naming the line of its degree.
  void draw(ConversionContext& ctx, CurvePoints& out);

 private:
  // True when a list of `size` entries may take one more; else the fault
  // "more than `limit` `what`" ends the conversion, or is kept for draw.
  bool room(ConversionContext& ctx, size_t size, size_t limit, const char* what);

  const char* what_;
  const bool deferFaults_;
  bool overfull_ = false;
  std::string fault_;
  int64_t faultPosition_ = -1;
  int64_t position_ = -1;
  int degree_ = 3;
  std::vector<double> weights_;
  std::vector<ControlPoint> fit_;
  FitTangents tangents_;
  BSplineCurve curve_;
};

}  // namespace tarnovex
