#pragma once
// MESH (read with -M), the subdivision mesh of current CAD programs: drawn
// as the edges of its faces at subdivision level 0 (its control cage).

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the MESH whose name is in groupValue. Its vertices are the
// points 10/20/30 after group 92, its faces the group 90 values after group
// 93, each a corner count followed by that many vertex numbers (from 0);
// what follows group 94 (edges, creases, overrides) is passed over, and so is
// group 91, the subdivision level. Every face edge is drawn, each edge two
// faces share once; an edge naming a vertex the mesh does not have is not
// drawn. The counts of groups 92 and 93 are not used: the vertices and face
// values are what follows them. A mesh with more vertices, edges or face
// values than a mesh may keep (entities/mesh_store.h) ends the conversion
// with MemoryFailed. 1, or -1 when the MESH is dropped (unknown layer).
int16_t convertMesh(ConversionContext& ctx);

}  // namespace tarnovex
