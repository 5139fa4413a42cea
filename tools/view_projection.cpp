/*
 * Builds parallel projections from a viewing direction. A view kind, or the header's eye and
 * centre, gives a vector towards the viewer; from it come two perpendicular unit axes, right and
 * up, and projecting a point is a dot product with each. Distance from the viewer has no effect on
 * size.
 */
#include "tools/view_projection.h"

#include <cmath>

namespace tarnovex::tools {

namespace {

double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.height * b.height; }

Vec3 cross(Vec3 a, Vec3 b) {
  return Vec3{a.y * b.height - a.height * b.y, a.height * b.x - a.x * b.height,
              a.x * b.y - a.y * b.x};
}

Vec3 scaled(Vec3 a, double f) { return Vec3{a.x * f, a.y * f, a.height * f}; }

Vec3 minus(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.height - b.height}; }

double length(Vec3 a) { return std::sqrt(dot(a, a)); }

}  // namespace

Projection projectionTowards(Vec3 towardsViewer) {
  double n = length(towardsViewer);
  // Written as a negation so that NaN also falls back to the view from above.
  if (!(n > 0.0)) {
    towardsViewer = Vec3{0.0, 0.0, 1.0};
    n = 1.0;
  }
  const Vec3 v = scaled(towardsViewer, 1.0 / n);
  // The height axis with its part along the view taken out.
  const Vec3 worldUp{0.0, 0.0, 1.0};
  Vec3 up = minus(worldUp, scaled(v, dot(worldUp, v)));
  // Looking straight along the height axis leaves nothing to normalise, so y becomes up; for the
  // top view this gives right = +x.
  if (length(up) < 1e-9) {
    const Vec3 yAxis{0.0, 1.0, 0.0};
    up = minus(yAxis, scaled(v, dot(yAxis, v)));
  }
  up = scaled(up, 1.0 / length(up));
  return Projection{cross(up, v), up};
}

Projection viewProjection(ViewKind view, const OrvHeader* header) {
  switch (view) {
    case ViewKind::Top: return projectionTowards(Vec3{0.0, 0.0, 1.0});
    case ViewKind::Iso: return projectionTowards(Vec3{-1.0, -1.0, 1.0});
    case ViewKind::Eye: {
      // The header is used unchecked: callers must have one for the eye view.
      const Vec3 eye{double(header->eyeX), double(header->eyeY), double(header->eyeHeight)};
      const Vec3 centre{double(header->viewCenterX), double(header->viewCenterY),
                        double(header->viewSize)};
      return projectionTowards(minus(eye, centre));
    }
  }
  return projectionTowards(Vec3{0.0, 0.0, 1.0});
}

PagePoint project(const Projection& p, Vec3 point) {
  return PagePoint{dot(point, p.right), dot(point, p.up)};
}

}  // namespace tarnovex::tools
