#include "entities/line_converter.h"

#include "app/conversion_context.h"
#include "entities/entity_reader.h"

namespace tarnovex {

int16_t convertLine(ConversionContext& ctx) { return readEntityGroups(ctx); }

}  // namespace tarnovex
