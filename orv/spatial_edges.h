#pragma once
// Edges between points in space (-M): the chains of 3D faces, 3D polylines,
// meshes and sloped lines, whose ends lie at heights of their own.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// A point in drawing coordinates, ORV units; z is the height.
struct SpatialPoint {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Carries the point from block coordinates into drawing coordinates when a
// block instance is being converted: x and y exactly as transformPoints, z by
// the z scale about the base point's z, moved by the insertion's z.
SpatialPoint placedPoint(const ConversionContext& ctx, SpatialPoint p);

// Sends one edge from ends[0] to ends[1]: nothing when they are the same
// point (an open chain is ended with the end mark; nothing is measured);
// placed when inside a block, dropped
// when any coordinate, the height too, leaves the ORV range (which, in a
// conversion on the header's extents that may give way, ends it so that the
// drawing is converted on its measured extents: measureAgain), nothing when
// both ends round to the same ORV point (in both cases an open chain is ended
// with the end mark), else written as a chain segment as emitEdge writes a
// thin one: ChainStart when no chain is open, then ChainContinue
// (`continues` 1) or ChainEnd. Returns 1 when written, -1 otherwise. While
// measuring, takes the placed ends, their heights too, into the measured
// extents and returns 1.
int16_t emitSpatialEdge(ConversionContext& ctx, const SpatialPoint ends[2], int16_t color,
                        int16_t lineType, int16_t continues);

// A sloped edge with a thickness: when the thickness (placed, so taking the
// z scale) rounds to 0, emitSpatialEdge; otherwise the band the edge sweeps
// upwards, one vertical face with the corners ends[0], ends[1], ends[1]
// raised, ends[0] raised, as emitEdge writes a thick edge (the top at each
// end's height plus the rounded thickness, extrusion record 0, the edge's
// horizontal normal). The band is dropped when a corner leaves the ORV range
// (as an edge is, measureAgain included)
// and is nothing when the ends round to the same x and y; it does not touch
// open chains. Returns as emitEdge does.
int16_t emitSpatialLine(ConversionContext& ctx, const SpatialPoint ends[2], double thickness,
                        int16_t color, int16_t lineType, int16_t continues);

}  // namespace tarnovex
