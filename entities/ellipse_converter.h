#pragma once

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the ELLIPSE entity named in groupValue (read with -M) into a chain
// of circleSegments edges of equal parameter steps; returns with the next
// entity's name in groupValue.
int16_t convertEllipse(ConversionContext& ctx);

}  // namespace tarnovex
