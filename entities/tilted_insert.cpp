#include "entities/tilted_insert.h"

#include <cmath>

#include "entities/arbitrary_axis.h"
#include "entities/block_transform.h"
#include "entities/entity_state.h"

namespace tarnovex {

namespace {

// The degrees-to-radians factor of INSERT rotations.
constexpr double kDegreesToRadians = 0.0174532;

// a after b, both affine maps of three rows (x, y, z factors, offset).
void compose(const double a[12], const double b[12], double out[12]) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      double v = c == 3 ? a[r * 4 + 3] : 0.0;
      for (int k = 0; k < 3; ++k) v += a[r * 4 + k] * b[k * 4 + c];
      out[r * 4 + c] = v;
    }
  }
}

// The placing fields of `t` as an affine map: the base point subtracted,
// each axis scaled, turned about z, moved to the offset.
void placingMap(const InsertTransform& t, double out[12]) {
  const double c = std::cos(static_cast<double>(t.rotation));
  const double s = std::sin(static_cast<double>(t.rotation));
  const double sx = t.scaleX;
  const double sy = t.scaleY;
  const double sz = t.scaleZ;
  const double bx = t.baseX;
  const double by = t.baseY;
  const double bz = t.baseZ;
  const double map[12] = {c * sx, -s * sy, 0.0, t.offsetX - c * sx * bx + s * sy * by,
                          s * sx, c * sy,  0.0, t.offsetY - s * sx * bx - c * sy * by,
                          0.0,    0.0,     sz,  t.offsetZ - sz * bz};
  for (int i = 0; i < 12; ++i) out[i] = map[i];
}

}  // namespace

void placeTiltedInsert(InsertTransform& t, const EntityState& e, const double shift[3]) {
  const EntityPlane plane = entityPlane(e);
  double enclosing[12];
  for (int i = 0; i < 12; ++i) enclosing[i] = t.plane[i];
  if (t.insideBlock != 0) {
    double placing[12];
    placingMap(t, placing);
    double carried[12];
    compose(enclosing, placing, carried);
    for (int i = 0; i < 12; ++i) enclosing[i] = carried[i];
  }
  const double axes[12] = {plane.ax[0], plane.ay[0], plane.az[0], 0.0,
                           plane.ax[1], plane.ay[1], plane.az[1], 0.0,
                           plane.ax[2], plane.ay[2], plane.az[2], 0.0};
  compose(enclosing, axes, t.plane);
  for (int r = 0; r < 3; ++r) t.plane[r * 4 + 3] += shift[r];
  t.spatial = true;
  t.offsetX = e.pointX[0];
  t.offsetY = e.pointY[0];
  t.offsetZ = e.elevation;
  t.scaleX = e.insertScaleX;
  t.scaleY = e.insertScaleY;
  t.scaleZ = e.insertScaleZ;
  t.rotation = static_cast<float>(static_cast<double>(e.startAngle) * kDegreesToRadians);
}

}  // namespace tarnovex
