#include "entities/polyline_converter.h"

#include "app/conversion_context.h"
#include "entities/entity_reader.h"

namespace tarnovex {

int16_t convertPolyline(ConversionContext& ctx) { return readEntityGroups(ctx); }

}  // namespace tarnovex
