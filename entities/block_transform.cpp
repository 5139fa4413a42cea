#include "entities/block_transform.h"

#include <bit>
#include <cmath>

#include "app/conversion_context.h"

namespace tarnovex {

void resetInsertTransform(ConversionContext& ctx) {
  InsertTransform& t = ctx.transform;
  const int16_t layerColor = t.insertLayerColor;
  const int16_t layerLineType = t.insertLayerLineType;
  t = InsertTransform{};
  t.insertLayerColor = layerColor;
  t.insertLayerLineType = layerLineType;
  ctx.chainOpen = 0;
}

int16_t transformPoints(const InsertTransform& t, float* xs, float* ys, float& z, float& thickness,
                        int16_t count) {
  // The same bits as computing them each time (compared bit for bit, so that
  // -0 and NaN are not taken for another angle).
  if (std::bit_cast<uint32_t>(t.trigRotation) != std::bit_cast<uint32_t>(t.rotation)) {
    t.cosRotation = std::cos(static_cast<double>(t.rotation));
    t.sinRotation = std::sin(static_cast<double>(t.rotation));
    t.trigRotation = t.rotation;
  }
  const double c = t.cosRotation;
  const double s = t.sinRotation;
  for (int16_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(t.scaleX) * (static_cast<double>(xs[i]) - t.baseX);
    const double y = static_cast<double>(t.scaleY) * (static_cast<double>(ys[i]) - t.baseY);
    xs[i] = static_cast<float>(t.offsetX + (c * x - s * y));
    ys[i] = static_cast<float>(t.offsetY + (s * x + c * y));
  }
  z = static_cast<float>(t.offsetZ + static_cast<double>(t.scaleZ) * (static_cast<double>(z) - t.baseZ));
  thickness = static_cast<float>(static_cast<double>(thickness) * t.scaleZ);
  return 1;
}

}  // namespace tarnovex
