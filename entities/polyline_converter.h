#pragma once
// POLYLINE entities with their VERTEX and SEQEND entities. Each segment is
// handed on one vertex late, when the segment after it is known, so that the
// two can be joined; a closed polyline is read twice to find its closing
// segment.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the POLYLINE entity named in groupValue with its vertices and,
// when open, its SEQEND; returns with the next entity's name in groupValue
// ("SEQEND" after a closed polyline). 1, or -1 when a layer was unknown.
int16_t convertPolyline(ConversionContext& ctx);

// Reads one VERTEX (or SEQEND) entity; widths not given take the header's,
// the bulge 0. The result of readEntityGroups.
int16_t readVertex(ConversionContext& ctx);

// The vertex just read starts the `current` segment (and ends `previous`);
// its bulge decides whether the segment is straight or an arc.
void takeVertex(ConversionContext& ctx);

// Reads every vertex up to SEQEND and starts `current` at the last one.
void skipToLastVertex(ConversionContext& ctx);

}  // namespace tarnovex
