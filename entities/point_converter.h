#pragma once

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the POINT entity named in groupValue; returns with the next
// entity's name in groupValue.
int16_t convertPoint(ConversionContext& ctx);

}  // namespace tarnovex
