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

// Gives EntityState a vertex's defaults: the header's widths, bulge 0.
void resetVertexDefaults(ConversionContext& ctx);

// Reads one VERTEX (or SEQEND) entity; widths not given take the header's,
// the bulge 0. The result of readEntityGroups.
int16_t readVertex(ConversionContext& ctx);

// The vertex just read starts the `current` segment (and ends `previous`);
// its bulge decides whether the segment is straight or an arc.
void takeVertex(ConversionContext& ctx);

// Reads every vertex up to SEQEND and starts `current` at the last one.
void skipToLastVertex(ConversionContext& ctx);

// Where the vertices of a polyline come from: the VERTEX entities after a
// POLYLINE header, or the vertex groups of an LWPOLYLINE. A vertex arrives in
// EntityState as a VERTEX entity leaves it: pointX[0], pointY[0], `radius`
// and `endWidth` (its start and end width) and `bulge`.
class VertexSource {
 public:
  virtual ~VertexSource() = default;
  // Reads the next vertex: 1, or -1 when the polyline ends there unfinished.
  virtual int16_t nextVertex(ConversionContext& ctx) = 0;
  // True while the vertex read last is the last one.
  virtual bool atLastVertex(const ConversionContext& ctx) const = 0;
  // After the last vertex of an open polyline: reads what ends its vertices
  // (the SEQEND entity). 1, or -1 as for a vertex.
  virtual int16_t readEnd(ConversionContext& ctx) = 0;
};

// Starts a polyline from the header just read into EntityState: both slots
// empty, the default widths given, the header's line type, colour,
// elevation, thickness and flags taken. True when the polyline is closed.
bool takePolylineHeader(ConversionContext& ctx, float startWidth, float endWidth);

// The vertex cycles of one polyline whose header values are in
// PolylineState: reads the first vertex from `source` and joins and writes
// every segment. For a closed polyline `current` must start at the last
// vertex already. 1, or -1 when the source reported -1.
int16_t convertVertices(ConversionContext& ctx, VertexSource& source, bool closed);

}  // namespace tarnovex
