#pragma once

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the LINE entity named in groupValue; returns with the next
// entity's name in groupValue.
int16_t convertLine(ConversionContext& ctx);

}  // namespace tarnovex
