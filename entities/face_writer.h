#pragma once
// The writer of one flat face with up to four corners (TRACE, SOLID, POINT
// markers and the pieces of wide polyline segments).

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Transforms the corners when inside a block, drops the face when any value
// leaves the ORV range, snaps the corners to whole units, removes repeated and
// collinear corners and writes a face (3 or 4 corners), one edge (2 corners)
// or nothing. The caller's arrays are not changed.
void drawQuad(ConversionContext& ctx, const float xs[4], const float ys[4], int16_t color,
              double elevation, double thickness);

}  // namespace tarnovex
