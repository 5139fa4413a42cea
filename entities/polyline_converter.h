#pragma once

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the POLYLINE entity named in groupValue; returns with the next
// entity's name in groupValue.
int16_t convertPolyline(ConversionContext& ctx);

}  // namespace tarnovex
