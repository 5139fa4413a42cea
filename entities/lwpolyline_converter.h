#pragma once

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the LWPOLYLINE entity named in groupValue (read with -M) exactly
// as the equivalent POLYLINE with its VERTEX entities; returns with the next
// entity's name in groupValue.
int16_t convertLwPolyline(ConversionContext& ctx);

}  // namespace tarnovex
