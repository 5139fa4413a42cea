#pragma once
// The ORV file header: signature, scale and units, view set-up with the eye
// point, the fixed set-up lines and the 60-word table.

namespace tarnovex {

struct ConversionContext;
struct HeaderValues;

struct EyePoint {
  float x, y, z;
};

// The eye point 3000 ORV units from (viewCenterX, viewCenterY, viewSize) along
// the view direction, clamped to the ORV range. A zero direction counts as
// (0, 0, 1).
EyePoint eyePoint(const HeaderValues& header);

// Writes the whole header from HeaderValues, the area code and the units flag.
void writeFileHeader(ConversionContext& ctx);

}  // namespace tarnovex
