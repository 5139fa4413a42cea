/*
 * Resets the transform of a block instance, works out the steps of a turned array and carries
 * points out of block coordinates. The arithmetic on points is in the header's inline functions,
 * which read the cosine and sine kept in the transform.
 */
#include "entities/block_transform.h"

#include "app/conversion_context.h"

namespace tarnovex {

void resetInsertTransform(ConversionContext& ctx) {
  InsertTransform& t = ctx.transform;
  const int16_t layerColor = t.insertLayerColor;
  const int16_t layerLineType = t.insertLayerLineType;
  // This also returns the kept cosine and sine to 1 and 0, which match the reset rotation of 0.
  t = InsertTransform{};
  t.insertLayerColor = layerColor;
  t.insertLayerLineType = layerLineType;
  ctx.chainOpen = 0;
}

TurnedSteps turnedArraySteps(const InsertTransform& t, float columnSpacing, float rowSpacing,
                             float degrees) {
  // The degrees-to-radians factor is the one the INSERT's rotation of its
  // instances takes, so that the steps run along the instances' own axes.
  const double own = static_cast<double>(degrees) * 0.0174532;
  const double c = std::cos(own);
  const double s = std::sin(own);
  const double enclosingCos = std::cos(static_cast<double>(t.rotation));
  const double enclosingSin = std::sin(static_cast<double>(t.rotation));
  const auto carried = [&](double x, double y, float& outX, float& outY) {
    const double sx = static_cast<double>(t.scaleX) * x;
    const double sy = static_cast<double>(t.scaleY) * y;
    outX = static_cast<float>(enclosingCos * sx - enclosingSin * sy);
    outY = static_cast<float>(enclosingSin * sx + enclosingCos * sy);
  };
  TurnedSteps steps;
  const double column = static_cast<double>(columnSpacing);
  const double row = static_cast<double>(rowSpacing);
  // Turning comes before the enclosing scale: a column spacing of 2 at 90 degrees under scales (1,
  // 3), without enclosing rotation, ends near (0, 6).
  carried(c * column, s * column, steps.columnX, steps.columnY);
  carried(-s * row, c * row, steps.rowX, steps.rowY);
  return steps;
}

int16_t transformPoints(const InsertTransform& t, float* xs, float* ys, float& z, float& thickness,
                        int16_t count) {
  // Has to come first, as transformPoint uses the kept cosine and sine without comparing their
  // angle.
  updateRotation(t);
  for (int16_t i = 0; i < count; ++i) transformPoint(t, xs[i], ys[i]);
  // One z and one thickness serve all the points, so they are carried once, outside the loop.
  transformHeight(t, z, thickness);
  return 1;
}

}  // namespace tarnovex
