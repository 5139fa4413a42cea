#pragma once
// The transform of the block instance being converted, combined over every
// INSERT level, with the colour and line type that BYBLOCK entities take.

#include <bit>
#include <cmath>
#include <cstdint>

namespace tarnovex {

struct ConversionContext;

struct InsertTransform {
  int16_t insideBlock = 0;
  int16_t blockLineType = 1;
  int16_t blockColor = 7;
  float baseX = 0.0f, baseY = 0.0f, baseZ = 0.0f;
  float offsetX = 0.0f, offsetY = 0.0f, offsetZ = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f, scaleZ = 1.0f;
  float rotation = 0.0f;  // radians
  float columnStartY = 0.0f;  // offsetY where the array's current column began
  float columnStartX = 0.0f;  // offsetX there, while the steps of a turned array are taken
  int16_t insertLayerColor = 0;     // not reset
  int16_t insertLayerLineType = 0;  // not reset
  // With -M, inside an INSERT on a tilted plane (at any level): the fields
  // above place a point within the plane of the innermost such INSERT, and
  // `plane`, an affine map (three rows of x, y, z factors and an offset),
  // carries it from there into drawing coordinates (entities/tilted_insert.h).
  bool spatial = false;
  double plane[12] = {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0};

  // cos and sin of `rotation`, kept for the rotation they were computed for:
  // every point of a block instance turns by the same angle.
  mutable float trigRotation = 0.0f;
  mutable double cosRotation = 1.0;
  mutable double sinRotation = 0.0;
};

// Sets every field but the two insert-layer values to its reset value and
// clears the edge emitter's `chainOpen`.
void resetInsertTransform(ConversionContext& ctx);

// The column and row steps of an INSERT array turned as CAD programs lay a
// rotated array out: the spacings (groups 44 and 45) along the INSERT's own
// axes, turned by its rotation of `degrees` (group 50), then carried by the
// enclosing transform `t` as a block's points are (each enclosing scale on
// its axis, then the enclosing rotation; no offset).
struct TurnedSteps {
  float columnX = 0.0f, columnY = 0.0f;
  float rowX = 0.0f, rowY = 0.0f;
};
TurnedSteps turnedArraySteps(const InsertTransform& t, float columnSpacing, float rowSpacing,
                             float degrees);

// Carries `count` points, their elevation `z` and the extrusion `thickness`
// from block coordinates into drawing coordinates, in place. Always 1.
int16_t transformPoints(const InsertTransform& t, float* xs, float* ys, float& z,
                        float& thickness, int16_t count);

// The pieces of transformPoints, for the edge writer, which carries two
// points at every edge: the cosine and sine of the rotation (kept with the
// rotation they belong to, compared bit for bit so that -0 and NaN are not
// taken for another angle), one point, and the elevation and thickness.
inline void updateRotation(const InsertTransform& t) {
  if (std::bit_cast<uint32_t>(t.trigRotation) != std::bit_cast<uint32_t>(t.rotation)) {
    t.cosRotation = std::cos(static_cast<double>(t.rotation));
    t.sinRotation = std::sin(static_cast<double>(t.rotation));
    t.trigRotation = t.rotation;
  }
}

// The factors transformPoint carries a point with, as doubles: taken once
// for the many points of an arc.
struct PointTerms {
  double baseX, baseY, scaleX, scaleY, offsetX, offsetY, cos, sin;
};

inline PointTerms pointTerms(const InsertTransform& t) {
  return PointTerms{t.baseX,   t.baseY,   t.scaleX,        t.scaleY,
                    t.offsetX, t.offsetY, t.cosRotation, t.sinRotation};
}

inline void transformPoint(const PointTerms& m, float& px, float& py) {
  const double x = m.scaleX * (static_cast<double>(px) - m.baseX);
  const double y = m.scaleY * (static_cast<double>(py) - m.baseY);
  px = static_cast<float>(m.offsetX + (m.cos * x - m.sin * y));
  py = static_cast<float>(m.offsetY + (m.sin * x + m.cos * y));
}

inline void transformPoint(const InsertTransform& t, float& px, float& py) {
  transformPoint(pointTerms(t), px, py);
}

// Carries a point placed by the fields of a spatial transform into drawing
// coordinates through its `plane`.
inline void carryIntoDrawing(const InsertTransform& t, float& x, float& y, float& z) {
  const double* m = t.plane;
  const double px = x;
  const double py = y;
  const double pz = z;
  x = static_cast<float>(m[0] * px + m[1] * py + m[2] * pz + m[3]);
  y = static_cast<float>(m[4] * px + m[5] * py + m[6] * pz + m[7]);
  z = static_cast<float>(m[8] * px + m[9] * py + m[10] * pz + m[11]);
}

inline void transformHeight(const InsertTransform& t, float& z, float& thickness) {
  z = static_cast<float>(t.offsetZ + static_cast<double>(t.scaleZ) * (static_cast<double>(z) - t.baseZ));
  thickness = static_cast<float>(static_cast<double>(thickness) * t.scaleZ);
}

}  // namespace tarnovex
