#include "entities/fit_point_spline.h"

#include <cmath>

namespace tarnovex {

namespace {

struct Vec {
  double x = 0.0, y = 0.0, z = 0.0;
};

Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double s, const Vec& a) { return {s * a.x, s * a.y, s * a.z}; }
double length(const Vec& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
double crossLength(const Vec& a, const Vec& b) {
  return length({a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x});
}
// The unit vector; zero when it has no length.
Vec unit(const Vec& a) {
  const double l = length(a);
  return l > 0.0 ? (1.0 / l) * a : Vec{};
}

// Of two neighbouring chord differences, the one before weighted by how
// sharply the curve turns after it, and the other way round.
Vec blend(const Vec& before2, const Vec& before, const Vec& after, const Vec& after2) {
  const double v1 = crossLength(before2, before);
  const double v2 = crossLength(after, after2);
  const double alpha = v1 + v2 > 0.0 ? v1 / (v1 + v2) : 0.5;
  return (1.0 - alpha) * before + alpha * after;
}

// The end tangents estimated from five points: the chord differences,
// extended past each end by reflection, blended at the end points.
void estimateTangents(const std::vector<Vec>& p, Vec& start, Vec& end) {
  const size_t n = p.size();
  if (n < 3) {
    start = end = p[1] - p[0];
    return;
  }
  const Vec q1 = p[1] - p[0];
  const Vec q2 = p[2] - p[1];
  const Vec q0 = 2.0 * q1 - q2;
  const Vec qm = 2.0 * q0 - q1;
  start = blend(qm, q0, q1, q2);
  const Vec a = p[n - 2] - p[n - 3];
  const Vec b = p[n - 1] - p[n - 2];
  const Vec c = 2.0 * b - a;
  const Vec d = 2.0 * c - b;
  end = blend(a, b, c, d);
}

}  // namespace

void interpolateFitPoints(const std::vector<ControlPoint>& fit, const FitTangents& given,
                          BSplineCurve& curve) {
  curve.degree = 3;
  curve.knots.clear();
  curve.points.clear();
  std::vector<Vec> p;
  for (const ControlPoint& f : fit) {
    // A point beyond every number has no chord to the next.
    if (!std::isfinite(f.x) || !std::isfinite(f.y) || !std::isfinite(f.z)) continue;
    const Vec v{f.x, f.y, f.z};
    if (p.empty() || length(v - p.back()) > 0.0) p.push_back(v);
  }
  const size_t n = p.size();
  if (n < 2) return;

  Vec start, end;
  estimateTangents(p, start, end);
  if (given.haveStart && given.haveEnd) {
    const Vec s = unit({given.startX, given.startY, given.startZ});
    const Vec e = unit({given.endX, given.endY, given.endZ});
    if (length(s) > 0.0 && length(e) > 0.0) {
      start = s;
      end = e;
    }
  }
  // With the parameter running along the chords, the derivative at each end
  // is the unit tangent.
  std::vector<double> t(n, 0.0);
  for (size_t k = 1; k < n; ++k) t[k] = t[k - 1] + length(p[k] - p[k - 1]);
  std::vector<Vec> d(n);
  d[0] = length(start) > 0.0 ? unit(start) : unit(p[1] - p[0]);
  d[n - 1] = length(end) > 0.0 ? unit(end) : unit(p[n - 1] - p[n - 2]);

  // The derivatives at the inner points make the curve twice continuously
  // differentiable: a tridiagonal system, solved forward and back.
  if (n > 2) {
    std::vector<double> upper(n, 0.0);
    std::vector<Vec> rhs(n);
    for (size_t k = 1; k + 1 < n; ++k) {
      const double h0 = t[k] - t[k - 1];
      const double h1 = t[k + 1] - t[k];
      const Vec d0 = (1.0 / h0) * (p[k] - p[k - 1]);
      const Vec d1 = (1.0 / h1) * (p[k + 1] - p[k]);
      Vec r = 3.0 * (h1 * d0 + h0 * d1);
      const double lower = h1;
      double diagonal = 2.0 * (h0 + h1);
      const double above = h0;
      if (k == 1) {
        r = r - lower * d[0];
      } else {
        diagonal = diagonal - lower * upper[k - 1];
        r = r - lower * rhs[k - 1];
      }
      if (k + 2 == n) r = r - above * d[n - 1];
      upper[k] = above / diagonal;
      rhs[k] = (1.0 / diagonal) * r;
    }
    d[n - 2] = rhs[n - 2];
    for (size_t k = n - 2; k-- > 1;) d[k] = rhs[k] - upper[k] * d[k + 1];
  }

  const auto push = [&curve](const Vec& v) { curve.points.push_back({v.x, v.y, v.z, 1.0}); };
  push(p[0]);
  for (int i = 0; i < 4; ++i) curve.knots.push_back(0.0);
  for (size_t k = 0; k + 1 < n; ++k) {
    const double h = t[k + 1] - t[k];
    push(p[k] + (h / 3.0) * d[k]);
    push(p[k + 1] - (h / 3.0) * d[k + 1]);
    push(p[k + 1]);
    const int times = k + 2 == n ? 4 : 3;
    for (int i = 0; i < times; ++i) curve.knots.push_back(t[k + 1]);
  }
}

}  // namespace tarnovex
