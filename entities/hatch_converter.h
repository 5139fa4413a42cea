#pragma once

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the HATCH entity named in groupValue (read with -M): each
// boundary path (a polyline path with its bulges, or an edge path of lines,
// circular and elliptic arcs and splines) becomes one closed chain with the
// hatch's colour and line type at the height of its elevation point (group
// 30), mirrored when its extrusion is (0, 0, -1), in the hatch's own plane
// (the arbitrary-axis rule) when its extrusion is tilted. Pattern lines and
// fill are not drawn. Returns with the next entity's name in groupValue.
int16_t convertHatch(ConversionContext& ctx);

}  // namespace tarnovex
