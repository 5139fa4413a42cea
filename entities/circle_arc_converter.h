#pragma once

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the CIRCLE (ARC) entity named in groupValue into a chain of
// circleSegments edges; returns with the next entity's name in groupValue.
int16_t convertCircle(ConversionContext& ctx);
int16_t convertArc(ConversionContext& ctx);

}  // namespace tarnovex
