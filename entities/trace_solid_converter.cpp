#include "entities/trace_solid_converter.h"

#include "app/conversion_context.h"
#include "entities/entity_reader.h"

namespace tarnovex {

int16_t convertTrace(ConversionContext& ctx) { return readEntityGroups(ctx); }
int16_t convertSolid(ConversionContext& ctx) { return readEntityGroups(ctx); }

}  // namespace tarnovex
