#pragma once
// -M: the view direction a drawing of a current CAD program opens with. Such
// a drawing keeps it in the *Active entry of its VPORT table (groups 16, 26
// and 36), not in the HEADER section; the ORV header, written right after
// the HEADER section, takes it from there when the HEADER gives none.

namespace tarnovex {

struct ConversionContext;

// Looks ahead from the end of the HEADER section through the TABLES section
// that follows it for the VPORT table's first *Active entry and, when that
// holds a view direction other than none, puts it in the header values. The
// input is left where it was; nothing is counted as read.
void takeActiveViewDirection(ConversionContext& ctx);

}  // namespace tarnovex
