#include "entities/lwpolyline_converter.h"

#include "app/conversion_context.h"
#include "entities/entity_reader.h"

namespace tarnovex {

int16_t convertLwPolyline(ConversionContext& ctx) { return readEntityGroups(ctx); }

}  // namespace tarnovex
