#pragma once

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the TRACE (SOLID) entity named in groupValue into a face; returns
// with the next entity's name in groupValue.
int16_t convertTrace(ConversionContext& ctx);
int16_t convertSolid(ConversionContext& ctx);

}  // namespace tarnovex
