#pragma once
// 3DFACE (read with -M): three or four corners in space, drawn as one closed
// chain through them.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the 3DFACE whose name is in groupValue. Its corners are the points
// 10/20/30 to 13/23/33 in drawing coordinates (a triangle repeats its third
// corner as the fourth). The edges corner 1-2, 2-3, 3-4 and 4-1 are drawn
// unless the bits 1, 2, 4 and 8 of group 70 mark them invisible; the visible
// ones form one chain, broken where an invisible edge stands, and the chain
// starts after an invisible edge so that a run of visible edges stays whole.
// An edge between two equal corners is passed over. Returns 1, or -1 when
// the face is dropped (unknown layer).
int16_t convertFace3d(ConversionContext& ctx);

}  // namespace tarnovex
