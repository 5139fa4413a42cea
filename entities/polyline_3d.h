#pragma once
// The POLYLINE entities of space (read with -M): the 3D polyline (group 70
// bit 8), the polygon mesh (bit 16) and the polyface mesh (bit 64,
// entities/polyface_mesh.h). Their VERTEX entities are read one by one; each
// vertex is at its own z.

#include <cstdint>

#include "orv/spatial_edges.h"

namespace tarnovex {

struct ConversionContext;

// True when the POLYLINE header just read (flags in PolylineState) is one of
// space.
bool spatialPolyline(const ConversionContext& ctx);

// Converts the vertices after the header of a POLYLINE of space and its
// SEQEND (when there is one: the vertices end at the first entity that is
// not a VERTEX); returns with the next entity's name in groupValue. A vertex
// is taken whatever its layer. 1.
int16_t convertSpatialPolyline(ConversionContext& ctx);

// Reads the VERTEX entity named in groupValue: its flags (group 70, 0 when
// it has none) and position. False, reading nothing, when groupValue names
// no VERTEX; a SEQEND there is read.
bool nextSpatialVertex(ConversionContext& ctx);

// The position of the vertex just read.
SpatialPoint vertexPoint(const ConversionContext& ctx);

}  // namespace tarnovex
