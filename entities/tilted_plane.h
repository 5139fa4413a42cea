#pragma once
// The edges and faces of an entity in a tilted plane (ctx.plane, read with
// -M), or in a block instance on one (InsertTransform::spatial): the flat
// writers hand them here, in the entity's object coordinates, and they are
// drawn in space.

#include <cstdint>

#include "orv/spatial_edges.h"

namespace tarnovex {

struct ConversionContext;

// The edge (xs, ys) at `elevation` of the plane: without a thickness (it
// rounds to 0) as emitSpatialEdge draws it; with one, the closed outline of
// the band it sweeps along the extrusion direction, as a chain of its own
// (an open chain is ended first). `continues` as for emitEdge; returns as
// emitEdge does.
int16_t emitTiltedEdge(ConversionContext& ctx, const float xs[2], const float ys[2], int16_t color,
                       int16_t lineType, double elevation, double thickness, int16_t continues);

// The closed outline of the band the edge `ends` sweeps when moved by
// `sweep` (a thickness along an extrusion direction), as a chain of its own;
// an open chain is ended first. Nothing when the ends are the same point.
void drawSweptBand(ConversionContext& ctx, const SpatialPoint ends[2], SpatialPoint sweep,
                   int16_t color, int16_t lineType);

// The face (xs, ys) at `elevation` of the plane, as drawQuad takes it: its
// outline as a closed chain (repeated corners passed over; two corners are
// one edge); with a thickness also the outline moved along the extrusion
// direction and the edges between the two, each a chain of its own.
void drawTiltedQuad(ConversionContext& ctx, const float xs[4], const float ys[4], int16_t color,
                    double elevation, double thickness);

}  // namespace tarnovex
