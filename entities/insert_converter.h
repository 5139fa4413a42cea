#pragma once

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the INSERT entity named in groupValue; returns with the next
// entity's name in groupValue.
int16_t convertInsert(ConversionContext& ctx);

}  // namespace tarnovex
