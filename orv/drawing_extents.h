#pragma once
// -M's look at the drawing's extents: many current drawings carry none, or
// the placeholder extents of an empty drawing, and are then measured instead.

namespace tarnovex {

struct ConversionContext;
struct ExtentBox;

// Reads the input from its start for $EXTMIN and $EXTMAX as chooseDrawingScale
// does, but up to the group 0 "EOF" only, and rewinds it. True, with `box`
// from $EXTMIN to $EXTMAX, when both
// are there, each with an x (10) and a y (20), the minimum nowhere above the
// maximum, not equal to it in both x and y, and no value of magnitude 1e20
// or more. False when they are missing
// or not usable. A value group other than 10/20 ends the conversion with
// BadStructure, as without -M.
bool findUsableExtents(ConversionContext& ctx, ExtentBox& box);

}  // namespace tarnovex
