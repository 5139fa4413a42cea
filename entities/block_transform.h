#pragma once
// The transform of the block instance being converted, combined over every
// INSERT level, with the colour and line type that BYBLOCK entities take.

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
  int16_t insertLayerColor = 0;     // not reset
  int16_t insertLayerLineType = 0;  // not reset

  // cos and sin of `rotation`, kept for the rotation they were computed for:
  // every point of a block instance turns by the same angle.
  mutable float trigRotation = 0.0f;
  mutable double cosRotation = 1.0;
  mutable double sinRotation = 0.0;
};

// Sets every field but the two insert-layer values to its reset value and
// clears the edge emitter's `chainOpen`.
void resetInsertTransform(ConversionContext& ctx);

// Carries `count` points, their elevation `z` and the extrusion `thickness`
// from block coordinates into drawing coordinates, in place. Always 1.
int16_t transformPoints(const InsertTransform& t, float* xs, float* ys, float& z,
                        float& thickness, int16_t count);

}  // namespace tarnovex
