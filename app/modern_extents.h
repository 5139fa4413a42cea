#pragma once
// -M's extents for the scale: the header's when they can be used, else the
// drawing's own, measured. The look for $EXTMIN and $EXTMAX reads groups from
// the input's start until it finds them or meets the group 0 "EOF", so a
// drawing without them is read to its end once before it is measured. That
// read is mostly saved: past the first part of the input, when no bytes
// further on can be read as either name and the measuring reads the drawing
// to its "EOF" without a failure, the look would have found nothing and met
// no failure either (the measuring read every group it would read, in its
// order). Otherwise the look goes on as it was, after the measuring.

namespace tarnovex {

struct ConversionContext;
struct ExtentBox;

// True, with `box` the header's extents, when findUsableExtents finds them
// usable; else false with `box` as measureDrawing measures it. The input is
// at its start afterwards. A failure of the look ends the conversion, before
// anything the measuring met, as when the measuring begins after it. With
// tracing or a work budget the look reads every group, which they count.
bool findOrMeasureExtents(ConversionContext& ctx, ExtentBox& box);

}  // namespace tarnovex
