#include "entities/block_transform.h"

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
  updateRotation(t);
  for (int16_t i = 0; i < count; ++i) transformPoint(t, xs[i], ys[i]);
  transformHeight(t, z, thickness);
  return 1;
}

}  // namespace tarnovex
