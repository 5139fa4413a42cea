#include "entities/line_converter.h"

#include "app/conversion_context.h"
#include "entities/entity_reader.h"
#include "orv/edge_records.h"

namespace tarnovex {

namespace {

// A chain holds at most this many connected lines.
constexpr int16_t kChainLimit = 58;

struct HeldLine {
  float x[2];
  float y[2];
  int16_t color;
  int16_t lineType;
  float elevation;
  float thickness;
};

HeldLine takeLine(const EntityState& e) {
  return HeldLine{{e.pointX[0], e.pointX[1]}, {e.pointY[0], e.pointY[1]}, e.color, e.lineType,
                  e.elevation, e.thickness};
}

void emitLine(ConversionContext& ctx, const HeldLine& line, int16_t continues) {
  emitEdge(ctx, line.x, line.y, line.color, line.lineType, line.elevation, line.thickness,
           continues);
}

}  // namespace

int16_t convertLine(ConversionContext& ctx) {
  const EntityState& e = ctx.entity;
  int16_t counter = 0;
  if (readEntityGroups(ctx) == -1) return -1;
  for (;;) {
    if (!(e.groupValue == "LINE")) {
      emitLine(ctx, takeLine(e), 0);
      return 1;
    }
    // A line is written only once its successor is known, so the
    // continuation flag always tells the truth.
    const HeldLine held = takeLine(e);
    if (readEntityGroups(ctx) == -1) {
      emitLine(ctx, held, 0);
      return 1;
    }
    const bool continues = e.pointX[0] == held.x[1] && e.pointY[0] == held.y[1] &&
                           e.color == held.color && e.elevation == held.elevation &&
                           e.thickness == 0.0f && e.lineType == held.lineType;
    int16_t flag = 0;
    if (continues) {
      ++counter;
      if (counter < kChainLimit) {
        flag = 1;
      } else {
        counter = 0;
      }
    } else {
      counter = 0;
    }
    emitLine(ctx, held, flag);
  }
}

}  // namespace tarnovex
