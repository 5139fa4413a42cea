/*
 * Turns chains and faces into a complete glTF asset. renderGltf first sorts the geometry into one
 * ColourGeometry per drawing colour: addChain appends segments, addFace the triangles of the
 * polygons that faceSurfaces yields. A colour with geometry then becomes a material and one or two
 * primitives, whose arrays BufferWriter appends to the model's single buffer and describes by a
 * view and an accessor. Materials, views, accessors and the mesh refer to one another by their
 * place in the model's lists, so entries must not be reordered once added.
 */
#include "tools/gltf_writer.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "tools/drawing_colours.h"
#include "tools/face_surfaces.h"

namespace tarnovex::tools {

namespace {

// glTF's frame: x as in the model, the height up, the model's y towards -z.
std::array<float, 3> gltfPoint(const Vec3& p) {
  // Adding 0 turns the -0 of a y of 0 into 0.
  return {float(p.x), float(p.height), float(-p.y) + 0.0f};
}

// The geometry of one drawing colour.
struct ColourGeometry {
  std::vector<float> linePositions;
  std::vector<uint32_t> lineIndices;  // pairs: one per segment
  std::vector<float> trianglePositions;
  std::vector<float> triangleNormals;
  std::vector<uint32_t> triangleIndices;
};

void addChain(ColourGeometry& g, const Chain& chain) {
  if (chain.points.size() < 2) return;
  // Indices count vertices, not floats, and start after those already stored: with 12 floats
  // present the new chain begins at vertex 4.
  const auto first = uint32_t(g.linePositions.size() / 3);
  for (const ModelPoint& p : chain.points) {
    for (const float v : gltfPoint(Vec3{double(p.x), double(p.y), double(p.height)})) {
      g.linePositions.push_back(v);
    }
  }
  // n points give n - 1 segments: three points from vertex 4 on add the pairs 4, 5 and 5, 6.
  for (uint32_t i = 1; i < chain.points.size(); ++i) {
    g.lineIndices.push_back(first + i - 1);
    g.lineIndices.push_back(first + i);
  }
}

void addFace(ColourGeometry& g, const Face& face) {
  for (const SurfacePolygon& polygon : faceSurfaces(face)) {
    const auto first = uint32_t(g.trianglePositions.size() / 3);
    // The change of axes is a rotation, so it keeps the normal's unit length and the winding of
    // the corners around it.
    const std::array<float, 3> normal = gltfPoint(polygon.normal);
    for (const Vec3& c : polygon.corners) {
      for (const float v : gltfPoint(c)) g.trianglePositions.push_back(v);
      // Polygons share no vertices: where two walls meet, the same point needs a different normal
      // for each, or the shading would not be flat.
      g.triangleNormals.insert(g.triangleNormals.end(), normal.begin(), normal.end());
    }
    // A fan: the converter's faces are convex, with at most four corners.
    for (uint32_t i = 2; i < polygon.corners.size(); ++i) {
      // Four corners give the triangles 0, 1, 2 and 0, 2, 3, counted from first.
      g.triangleIndices.insert(g.triangleIndices.end(), {first, first + i - 1, first + i});
    }
  }
}

// Writes the accessors' data into one buffer, each in a buffer view of its
// own, little-endian and 4-byte aligned.
class BufferWriter {
 public:
  explicit BufferWriter(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

  // glTF requires the bounds on a POSITION accessor. The values must not be empty, or the bounds
  // would stay infinite; renderGltf ensures this by testing the index list first.
  int positions(const std::vector<float>& values) {
    std::vector<double> lo(3, INFINITY), hi(3, -INFINITY);
    for (size_t i = 0; i < values.size(); ++i) {
      lo[i % 3] = std::min(lo[i % 3], double(values[i]));
      hi[i % 3] = std::max(hi[i % 3], double(values[i]));
    }
    const int accessor = vectors(values);
    model_.accessors[size_t(accessor)].minValues = lo;
    model_.accessors[size_t(accessor)].maxValues = hi;
    return accessor;
  }

  // Three floats a vertex.
  int vectors(const std::vector<float>& values) {
    // The view is opened before the data is written because it takes the buffer's current size as
    // its offset.
    const int view = addView(TINYGLTF_TARGET_ARRAY_BUFFER);
    for (const float v : values) word(std::bit_cast<uint32_t>(v));
    return addAccessor(view, TINYGLTF_COMPONENT_TYPE_FLOAT, values.size() / 3, TINYGLTF_TYPE_VEC3);
  }

  int indices(const std::vector<uint32_t>& values) {
    const int view = addView(TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    for (const uint32_t v : values) word(v);
    return addAccessor(view, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, values.size(),
                       TINYGLTF_TYPE_SCALAR);
  }

 private:
  std::vector<unsigned char>& data() { return model_.buffers.front().data; }

  void word(uint32_t v) {
    // Low byte first, whatever the host's byte order. The buffer grows by four bytes at a time,
    // which keeps the start of each view aligned.
    for (int shift = 0; shift < 32; shift += 8) data().push_back(uint8_t(v >> shift));
  }

  int addView(int target) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data().size();
    view.target = target;
    model_.bufferViews.push_back(view);
    return int(model_.bufferViews.size() - 1);
  }

  int addAccessor(int view, int componentType, size_t count, int type) {
    tinygltf::BufferView& v = model_.bufferViews[size_t(view)];
    // The length is what was added since addView, so this must run before another view's data is
    // written.
    v.byteLength = data().size() - v.byteOffset;
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.byteOffset = 0;
    accessor.componentType = componentType;
    accessor.count = count;
    accessor.type = type;
    model_.accessors.push_back(accessor);
    return int(model_.accessors.size() - 1);
  }

  tinygltf::Model& model_;
};

// glTF colour factors are linear; the drawing colours are sRGB.
double linear(uint8_t srgb) {
  // The sRGB curve is straight near black and a power above: grey's 128 is 0.502 as a fraction and
  // about 0.216 linear, while 0 and 255 become 0 and 1.
  const double c = srgb / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int addMaterial(tinygltf::Model& model, int colour) {
  tinygltf::Material material;
  material.name = indexColourName(colour);
  const Rgb rgb = indexColour(colour);
  material.pbrMetallicRoughness.baseColorFactor = {linear(rgb.red), linear(rgb.green),
                                                   linear(rgb.blue), 1.0};
  material.pbrMetallicRoughness.metallicFactor = 0.0;
  material.pbrMetallicRoughness.roughnessFactor = 1.0;
  // Faces are seen from both sides, as in the converter's model.
  material.doubleSided = true;
  model.materials.push_back(material);
  return int(model.materials.size() - 1);
}

tinygltf::Value headerExtras(const OrvHeader* header) {
  tinygltf::Value::Object extras;
  if (header) {
    extras["orvAreaCode"] = tinygltf::Value(header->areaCode);
    extras["orvAreaName"] = tinygltf::Value(header->areaName);
    extras["orvUnits"] =
        tinygltf::Value(std::string(header->units == 1 ? "US feet & inch" : "metric"));
  }
  // Written even without a header, unlike the entries above.
  extras["orvUnitsPerGltfUnit"] = tinygltf::Value(1);
  return tinygltf::Value(extras);
}

}  // namespace

std::string renderGltf(const OrvModel& orv, const OrvHeader* header, const GltfOptions& options) {
  std::array<ColourGeometry, kDrawingColours> colours;
  // colourIndex returns 0 to 7 for any code, which keeps the array access in range.
  for (const Chain& c : orv.chains) addChain(colours[size_t(colourIndex(c.colourCode))], c);
  for (const Face& f : orv.faces) addFace(colours[size_t(colourIndex(f.colourCode))], f);

  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = options.generator;
  model.asset.extras = headerExtras(header);
  BufferWriter buffer(model);
  tinygltf::Mesh mesh;
  mesh.name = "model";
  for (int colour = 0; colour < kDrawingColours; ++colour) {
    const ColourGeometry& g = colours[size_t(colour)];
    // A colour left out here gets no material, so a material's number can differ from its colour
    // index.
    if (g.lineIndices.empty() && g.triangleIndices.empty()) continue;
    const int material = addMaterial(model, colour);
    if (!g.lineIndices.empty()) {
      tinygltf::Primitive lines;
      lines.mode = TINYGLTF_MODE_LINE;
      lines.material = material;
      lines.attributes["POSITION"] = buffer.positions(g.linePositions);
      lines.indices = buffer.indices(g.lineIndices);
      mesh.primitives.push_back(lines);
    }
    if (!g.triangleIndices.empty()) {
      tinygltf::Primitive triangles;
      triangles.mode = TINYGLTF_MODE_TRIANGLES;
      triangles.material = material;
      triangles.attributes["POSITION"] = buffer.positions(g.trianglePositions);
      triangles.attributes["NORMAL"] = buffer.vectors(g.triangleNormals);
      triangles.indices = buffer.indices(g.triangleIndices);
      mesh.primitives.push_back(triangles);
    }
  }
  tinygltf::Node node;
  node.name = "model";
  // A glTF mesh needs at least one primitive, so a model without geometry keeps its node but has
  // no mesh.
  if (!mesh.primitives.empty()) {
    model.meshes.push_back(mesh);
    node.mesh = 0;
  }
  model.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes.push_back(0);
  model.scenes.push_back(scene);
  model.defaultScene = 0;
  // A model without geometry has no buffer at all: an empty one is invalid.
  if (model.buffers.front().data.empty()) model.buffers.clear();

  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  // The two flags are pretty-printing and binary output: JSON is indented, GLB is not.
  writer.WriteGltfSceneToStream(&model, out, !options.binary, options.binary);
  return out.str();
}

}  // namespace tarnovex::tools
