#include "entities/circle_arc_converter.h"

#include "app/conversion_context.h"
#include "entities/entity_reader.h"

namespace tarnovex {

int16_t convertCircle(ConversionContext& ctx) { return readEntityGroups(ctx); }
int16_t convertArc(ConversionContext& ctx) { return readEntityGroups(ctx); }

}  // namespace tarnovex
