#pragma once

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the SPLINE entity named in groupValue (read with -M) into one
// chain along its curve, closed when the spline is closed or periodic (group
// 70 bits 1 and 2), at the entity's elevation (without a group 38, the z of
// its first point), or, when its points differ in z (and it has no group
// 38), through space along the curve's own z; returns with the next entity's
// name in groupValue. Its control and fit points are drawing coordinates: the
// plane's normal (groups 210 to 230) does not move them.
int16_t convertSpline(ConversionContext& ctx);

}  // namespace tarnovex
