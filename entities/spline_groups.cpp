/*
 * Collects the groups of one spline into separate lists, then builds, checks and flattens the
 * curve in draw. Weights wait in their own list until draw, so they may be read before or after
 * the control points. Call begin before each spline, because draw changes curve_ in place.
 */
#include "entities/spline_groups.h"

#include "app/conversion_context.h"

namespace tarnovex {

void SplineGroups::begin(int64_t position) {
  position_ = position;
  overfull_ = false;
  fault_.clear();
  degree_ = 3;
  weights_.clear();
  fit_.clear();
  tangents_ = FitTangents{};
  curve_.knots.clear();
  curve_.points.clear();
}

bool SplineGroups::room(ConversionContext& ctx, size_t size, size_t limit, const char* what) {
  // After the first fault every list refuses entries, even one with space left, so that fault and
  // its line are the ones draw reports.
  if (overfull_) return false;
  if (size < limit) return true;
  std::string fault = std::string("the ") + what_ + " holds more than " + std::to_string(limit) +
                      " " + what + " (the most this converter draws)";
  if (!deferFaults_) fatal(ctx, ErrorCode::BadStructure, std::move(fault), ctx.valueLinePosition);
  overfull_ = true;
  fault_ = std::move(fault);
  // Kept now because the reader will have moved to a later line when draw runs.
  faultPosition_ = ctx.valueLinePosition;
  return false;
}

void SplineGroups::degree(ConversionContext& ctx, int16_t value) {
  degree_ = value;
  position_ = ctx.valueLinePosition;
}

void SplineGroups::knot(ConversionContext& ctx, double value) {
  // A B-spline of n points and degree p has n + p + 1 knots, hence this limit.
  if (!room(ctx, curve_.knots.size(), kMaxSplinePoints + kMaxSplineDegree + 1, "knots")) return;
  curve_.knots.push_back(value);
}

void SplineGroups::weight(ConversionContext& ctx, double value) {
  if (!room(ctx, weights_.size(), kMaxSplinePoints, "weights")) return;
  weights_.push_back(value);
}

void SplineGroups::controlX(ConversionContext& ctx, double x) {
  if (!room(ctx, curve_.points.size(), kMaxSplinePoints, "control points")) return;
  // Weight 1 stands unless draw finds weights.
  curve_.points.push_back({x, 0.0, 0.0, 1.0});
}

void SplineGroups::controlY(double y) {
  if (!curve_.points.empty()) curve_.points.back().y = y;
}

void SplineGroups::controlZ(double z) {
  if (!curve_.points.empty()) curve_.points.back().z = z;
}

void SplineGroups::fitX(ConversionContext& ctx, double x) {
  if (!room(ctx, fit_.size(), kMaxFitPoints, "fit points")) return;
  fit_.push_back({x, 0.0, 0.0, 1.0});
}

void SplineGroups::fitY(double y) {
  if (!fit_.empty()) fit_.back().y = y;
}

void SplineGroups::fitZ(double z) {
  if (!fit_.empty()) fit_.back().z = z;
}

double SplineGroups::firstZ() const {
  if (!curve_.points.empty()) return curve_.points.front().z;
  return fit_.empty() ? 0.0 : fit_.front().z;
}

bool SplineGroups::level() const {
  const std::vector<ControlPoint>& points = curve_.points.empty() ? fit_ : curve_.points;
  for (const ControlPoint& p : points) {
    // Written as a negated equality so that a NaN z, equal to nothing, makes the spline not level.
    // Without points the result is true.
    if (!(p.z == points.front().z)) return false;
  }
  return true;
}

void SplineGroups::draw(ConversionContext& ctx, CurvePoints& out) {
  if (overfull_) fatal(ctx, ErrorCode::BadStructure, fault_, faultPosition_);
  // The degree and weights read play no part here.
  if (curve_.points.empty()) {
    // Only the fit points: the cubic through them.
    interpolateFitPoints(fit_, tangents_, curve_);
    if (curve_.points.empty()) return;
  } else {
    // Set before any knots are made, since their number depends on it: 4 points of degree 3 need 8
    // knots.
    curve_.degree = degree_;
    if (!weights_.empty()) {
      // Weights pair with points by index, so 3 weights for 4 points end the conversion.
      if (weights_.size() != curve_.points.size()) {
        fatal(ctx, ErrorCode::BadStructure,
              std::string("the ") + what_ + " has " + std::to_string(weights_.size()) +
                  " weights for " + std::to_string(curve_.points.size()) + " control points",
              position_);
      }
      for (size_t i = 0; i < weights_.size(); ++i) curve_.points[i].w = weights_[i];
    }
    // Without knots the curve is clamped and uniform.
    if (curve_.knots.empty()) clampedUniformKnots(curve_);
  }
  // Checked for both kinds of curve before flattening.
  const std::string fault = bsplineFault(curve_);
  if (!fault.empty()) {
    fatal(ctx, ErrorCode::BadStructure, std::string("the ") + what_ + " " + fault, position_);
  }
  flattenBSpline(curve_, ctx.run.circleSegments, out);
}

}  // namespace tarnovex
