#pragma once
// The model of an ORV file as glTF 2.0, for any glTF viewer: one mesh in one
// node; per drawing colour a line primitive of the chains and a triangle
// primitive of the faces (base, top and walls, with flat normals), in a
// material of that colour. The height axis is glTF's y (up), the model's y
// runs along -z; one glTF unit is one ORV unit.

#include <string>

#include "tools/orv_model.h"
#include "tools/orv_reader.h"

namespace tarnovex::tools {

struct GltfOptions {
  bool binary = false;    // GLB; otherwise JSON with the buffer as a data URI
  std::string generator;  // the asset's generator, e.g. "orvview 1.0.0"
};

// The whole file. `header` (the file's first, or nullptr) gives the asset's
// extras: the ORV area code, its name and the unit system.
std::string renderGltf(const OrvModel& model, const OrvHeader* header, const GltfOptions& options);

}  // namespace tarnovex::tools
