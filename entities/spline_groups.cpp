#include "entities/spline_groups.h"

#include "app/conversion_context.h"

namespace tarnovex {

void SplineGroups::begin(int64_t position) {
  position_ = position;
  degree_ = 3;
  weights_.clear();
  fit_.clear();
  tangents_ = FitTangents{};
  curve_.knots.clear();
  curve_.points.clear();
}

void SplineGroups::tooMany(ConversionContext& ctx, const std::string& what, size_t limit) {
  fatal(ctx, ErrorCode::BadStructure,
        std::string("the ") + what_ + " holds more than " + std::to_string(limit) + " " + what +
            " (the most this converter draws)",
        ctx.valueLinePosition);
}

void SplineGroups::degree(ConversionContext& ctx, int16_t value) {
  degree_ = value;
  position_ = ctx.valueLinePosition;
}

void SplineGroups::knot(ConversionContext& ctx, double value) {
  if (curve_.knots.size() == kMaxSplinePoints + kMaxSplineDegree + 1) {
    tooMany(ctx, "knots", kMaxSplinePoints + kMaxSplineDegree + 1);
  }
  curve_.knots.push_back(value);
}

void SplineGroups::weight(ConversionContext& ctx, double value) {
  if (weights_.size() == kMaxSplinePoints) tooMany(ctx, "weights", kMaxSplinePoints);
  weights_.push_back(value);
}

void SplineGroups::controlX(ConversionContext& ctx, double x) {
  if (curve_.points.size() == kMaxSplinePoints) tooMany(ctx, "control points", kMaxSplinePoints);
  curve_.points.push_back({x, 0.0, 0.0, 1.0});
}

void SplineGroups::controlY(double y) {
  if (!curve_.points.empty()) curve_.points.back().y = y;
}

void SplineGroups::controlZ(double z) {
  if (!curve_.points.empty()) curve_.points.back().z = z;
}

void SplineGroups::fitX(ConversionContext& ctx, double x) {
  if (fit_.size() == kMaxFitPoints) tooMany(ctx, "fit points", kMaxFitPoints);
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
    if (!(p.z == points.front().z)) return false;
  }
  return true;
}

void SplineGroups::draw(ConversionContext& ctx, CurvePoints& out) {
  if (curve_.points.empty()) {
    // Only the fit points: the cubic through them.
    interpolateFitPoints(fit_, tangents_, curve_);
    if (curve_.points.empty()) return;
  } else {
    curve_.degree = degree_;
    if (!weights_.empty()) {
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
  const std::string fault = bsplineFault(curve_);
  if (!fault.empty()) {
    fatal(ctx, ErrorCode::BadStructure, std::string("the ") + what_ + " " + fault, position_);
  }
  flattenBSpline(curve_, ctx.run.circleSegments, out);
}

}  // namespace tarnovex
