#pragma once
// The polyface mesh (read with -M): a POLYLINE with group 70 bit 64 whose
// VERTEX entities are first the positions (vertex flags 64 and 128), then
// the faces (flag 128 without 64: groups 71 to 74 name up to four positions,
// counted from 1; a negative number makes the edge from that corner to the
// next invisible; 0 ends the list).

namespace tarnovex {

struct ConversionContext;

// Reads the vertices after the header up to SEQEND and draws the visible
// edges of every face as it comes, each edge two faces share once (through
// the context's MeshStore). An edge naming a position not read before it is
// not drawn; a mesh of more positions or edges than a mesh may keep
// (entities/mesh_store.h) ends the conversion with MemoryFailed.
void convertPolyfaceMesh(ConversionContext& ctx);

}  // namespace tarnovex
