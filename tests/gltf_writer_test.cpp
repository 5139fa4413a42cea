// orvview's glTF: read back with TinyGLTF, the model's chains and faces as
// line and triangle primitives per colour, the height axis up, the header in
// the asset's extras; and the solid surfaces of a face.

#include "tools/gltf_writer.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/orv_file_fixture.h"
#include "tests/process_runner.h"
#include "tools/face_surfaces.h"
#include "tools/orv_model.h"
#include "tools/orv_reader.h"

namespace tarnovex::test {
namespace {

using tools::Chain;
using tools::Face;
using tools::ModelPoint;

// ModelPoint takes the height between x and y; this helper lets the tests write x, y, height
// instead.
ModelPoint at(int x, int y, int height) { return ModelPoint{x, height, y}; }

// Red and grey chains of 2 and 1 segments; green faces: a flat triangle at
// height 5, a 20 x 10 rectangle extruded by 12, a two-corner face extruded by
// 30 (a lone wall), and a triangle lowered by 3.
tools::OrvModel testModel() {
  tools::OrvModel m;
  m.chains.push_back(Chain{0, {at(0, 0, 0), at(100, 0, 0), at(100, 50, 100)}, 7, 3});
  // Grey goes in ahead of the green faces, so output in mere order of insertion would not match
  // the red, green, grey that the colour test expects.
  m.chains.push_back(Chain{3, {at(0, 0, 100), at(0, 0, 0)}, 20, 0});
  m.faces.push_back(Face{5, {at(0, 0, 5), at(10, 0, 5), at(10, 10, 5)}, 0, {}, 9, 0});
  m.faces.push_back(
      Face{10, {at(0, 0, 0), at(20, 0, 0), at(20, 10, 0), at(0, 10, 0)}, 12, {}, 9, 0});
  m.faces.push_back(Face{16, {at(50, 50, 0), at(60, 50, 0)}, 30, {}, 9, 0});
  // A negative extrusion goes down from the corners: this solid spans heights 37 to 40.
  m.faces.push_back(Face{20, {at(0, 0, 40), at(10, 0, 40), at(10, 10, 40)}, -3, {}, 9, 0});
  return m;
}

// The caller says which form the bytes must have, so a file of the other form fails to load here.
// Warnings count as failures too. The checks are EXPECT because gtest's ASSERT macros cannot be
// used in a function that returns a value; after a failed load the model may therefore be
// incomplete.
tinygltf::Model readBack(const std::string& bytes, bool binary) {
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  const bool ok =
      binary ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                           reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<unsigned int>(bytes.size()))
             : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(),
                                          static_cast<unsigned int>(bytes.size()), "");
  EXPECT_TRUE(ok) << err;
  EXPECT_EQ(warn, "");
  return model;
}

// The values of an accessor of floats or unsigned ints, as doubles.
std::vector<double> values(const tinygltf::Model& m, int index) {
  // Goes from accessor to buffer view to buffer, adding both byte offsets. Elements are read as
  // 4-byte words packed without gaps; a view's stride is not looked at, so interleaved data or
  // 16-bit indices would be misread.
  const tinygltf::Accessor& a = m.accessors.at(size_t(index));
  const tinygltf::BufferView& v = m.bufferViews.at(size_t(a.bufferView));
  const unsigned char* data =
      m.buffers.at(size_t(v.buffer)).data.data() + v.byteOffset + a.byteOffset;
  const size_t n = a.count * size_t(tinygltf::GetNumComponentsInType(uint32_t(a.type)));
  std::vector<double> out;
  for (size_t i = 0; i < n; ++i) {
    uint32_t word = 0;
    // glTF stores numbers little-endian. Building the word from its highest byte down gives the
    // same result on a host of either byte order: 00 00 80 3F becomes 0x3F800000, which is 1.0 as
    // a float.
    for (int k = 3; k >= 0; --k) word = word << 8 | data[4 * i + size_t(k)];
    float f = 0.0f;
    std::memcpy(&f, &word, 4);
    out.push_back(a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ? double(f) : double(word));
  }
  return out;
}

TEST(Gltf, OneNodeOneMeshAndTheHeaderInTheExtras) {
  const tools::OrvFile file = tools::readOrv(converterHeader());
  ASSERT_EQ(file.headers.size(), 1u);
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "glb" : "gltf");
    const std::string bytes =
        tools::renderGltf(testModel(), &file.headers.front(), {binary, "orvview 9.9"});
    // A binary glTF file opens with the four letters glTF, while the text form is JSON and cannot
    // start that way.
    EXPECT_EQ(bytes.substr(0, 4) == "glTF", binary);
    const tinygltf::Model m = readBack(bytes, binary);
    EXPECT_EQ(m.asset.version, "2.0");
    EXPECT_EQ(m.asset.generator, "orvview 9.9");
    EXPECT_EQ(m.asset.extras.Get("orvAreaCode").Get<int>(), file.headers[0].areaCode);
    EXPECT_EQ(m.asset.extras.Get("orvAreaName").Get<std::string>(), file.headers[0].areaName);
    EXPECT_EQ(m.asset.extras.Get("orvUnits").Get<std::string>(), "metric");
    ASSERT_EQ(m.scenes.size(), 1u);
    EXPECT_EQ(m.defaultScene, 0);
    EXPECT_EQ(m.scenes[0].nodes, std::vector<int>{0});
    ASSERT_EQ(m.nodes.size(), 1u);
    EXPECT_EQ(m.nodes[0].mesh, 0);
    EXPECT_EQ(m.meshes.size(), 1u);
    EXPECT_EQ(m.buffers.size(), 1u);
  }
  // Feet and inch, and a file without a header: only what is known.
  tools::OrvHeader feet = file.headers.front();
  feet.units = 1;
  EXPECT_EQ(readBack(tools::renderGltf(testModel(), &feet, {}), false)
                .asset.extras.Get("orvUnits")
                .Get<std::string>(),
            "US feet & inch");
  // Without a header the keys must be absent altogether, not present with a default such as area
  // 0, which would read as a real area code.
  const tinygltf::Model bare = readBack(tools::renderGltf(testModel(), nullptr, {}), false);
  EXPECT_FALSE(bare.asset.extras.Has("orvAreaCode"));
  EXPECT_FALSE(bare.asset.extras.Has("orvUnits"));
}

TEST(Gltf, ChainsAreLinesAndFacesTrianglesInTheirColours) {
  const tinygltf::Model m = readBack(tools::renderGltf(testModel(), nullptr, {}), false);
  // Materials in the order of the drawing colours, only those used.
  ASSERT_EQ(m.materials.size(), 3u);
  const char* names[] = {"red", "green", "grey"};
  // baseColorFactor is linear, so the mid grey 128 comes out as about 0.216 and not 0.502. Red and
  // green consist of zeros and ones, which the conversion leaves as they are.
  const double grey = std::pow((128 / 255.0 + 0.055) / 1.055, 2.4);  // sRGB to linear
  const std::vector<double> colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {grey, grey, grey, 1}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(m.materials[i].name, names[i]);
    const std::vector<double>& factor = m.materials[i].pbrMetallicRoughness.baseColorFactor;
    ASSERT_EQ(factor.size(), 4u);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(factor[k], colours[i][k], 1e-9);
    // glTF takes a missing metallicFactor as 1, fully metallic, so the zero has to be written out.
    EXPECT_EQ(m.materials[i].pbrMetallicRoughness.metallicFactor, 0.0);
    // A flat face or a lone wall is a single sheet; without this flag viewers may cull it when
    // seen from behind.
    EXPECT_TRUE(m.materials[i].doubleSided);
  }
  struct Expected {
    int mode;
    int material;
    size_t indices;  // 2 per segment, 3 per triangle
  };
  // Red: 2 segments. Green: 1 + 12 (base, top, 4 walls of 2) + 2 (one wall)
  // + 8 (base, top, 3 walls) triangles. Grey: 1 segment.
  const Expected expected[] = {
      {TINYGLTF_MODE_LINE, 0, 4}, {TINYGLTF_MODE_TRIANGLES, 1, 3 * 23}, {TINYGLTF_MODE_LINE, 2, 2}};
  // The four green faces share one primitive: 1 + 12 + 2 + 8 = 23 triangles, hence 69 indices.
  const std::vector<tinygltf::Primitive>& primitives = m.meshes.at(0).primitives;
  ASSERT_EQ(primitives.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const tinygltf::Primitive& p = primitives[i];
    EXPECT_EQ(p.mode, expected[i].mode);
    EXPECT_EQ(p.material, expected[i].material);
    EXPECT_EQ(m.accessors.at(size_t(p.indices)).count, expected[i].indices);
    EXPECT_EQ(p.attributes.count("NORMAL"), p.mode == TINYGLTF_MODE_TRIANGLES ? 1u : 0u);
  }
  // The red chain's points, height up and y along -z: (x, height, -y).
  EXPECT_EQ(values(m, primitives[0].attributes.at("POSITION")),
            (std::vector<double>{0, 0, 0, 100, 0, 0, 100, 100, -50}));
  // The chain's middle point is stored once and used by both segments, so three points serve four
  // indices.
  EXPECT_EQ(values(m, primitives[0].indices), (std::vector<double>{0, 1, 1, 2}));
}

// Every triangle's corners run counter-clockwise about its normals, which are
// of unit length; the accessor bounds are the exact extremes; the faces reach
// from the lowered triangle's bottom to the rectangle's top.
TEST(Gltf, TrianglesWindWithTheirNormalsWithinExactBounds) {
  const tinygltf::Model m = readBack(tools::renderGltf(testModel(), nullptr, {}), false);
  const tinygltf::Primitive& faces = m.meshes.at(0).primitives.at(1);
  const std::vector<double> position = values(m, faces.attributes.at("POSITION"));
  const std::vector<double> normal = values(m, faces.attributes.at("NORMAL"));
  const std::vector<double> index = values(m, faces.indices);
  for (size_t t = 0; t < index.size(); t += 3) {
    SCOPED_TRACE(t / 3);
    double p[3][3];
    for (size_t c = 0; c < 3; ++c) {
      for (size_t k = 0; k < 3; ++k) p[c][k] = position[3 * size_t(index[t + c]) + k];
    }
    // The cross product of two edges points to the side from which the corners run
    // counter-clockwise. For the flat triangle the edges are (10, 0, 0) and (10, 0, -10), giving
    // (0, 100, 0): straight up, as y is the height here.
    const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    const double cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
    const double* n = &normal[3 * size_t(index[t])];
    EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1.0, 1e-6);
    // Strictly positive, so a triangle without area fails as well as one wound the wrong way.
    EXPECT_GT(cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2], 0.0);
  }
  const tinygltf::Accessor& bounds = m.accessors.at(size_t(faces.attributes.at("POSITION")));
  // The lone wall sets the far x of 60 and, with its y of 50, the z of -50. Height runs from the
  // rectangle's base at 0 to the 40 at which the lowered triangle's corners lie.
  EXPECT_EQ(bounds.minValues, (std::vector<double>{0, 0, -50}));
  EXPECT_EQ(bounds.maxValues, (std::vector<double>{60, 40, 0}));
}

TEST(Gltf, ModelWithoutGeometryHasTheNodeAlone) {
  // TinyGLTF reports a node without a mesh as -1. The buffer has to be left out entirely, since
  // glTF does not allow one of zero length.
  const tinygltf::Model m = readBack(tools::renderGltf({}, nullptr, {}), false);
  EXPECT_EQ(m.nodes.size(), 1u);
  EXPECT_EQ(m.nodes[0].mesh, -1);
  EXPECT_TRUE(m.meshes.empty());
  EXPECT_TRUE(m.buffers.empty());
  EXPECT_TRUE(m.accessors.empty());
}

TEST(FaceSurfaces, BaseTopAndAWallPerEdge) {
  struct Case {
    const char* label;
    Face face;
    size_t polygons;
  };
  // Polygons are counted before any split into triangles, so the quad gives base, top and 4 walls.
  // Two corners enclose no area and give one wall, not one for each direction. Collinear corners
  // without extrusion and a single corner give nothing.
  const Case cases[] = {
      {"flat triangle", Face{0, {at(0, 0, 0), at(4, 0, 0), at(0, 3, 0)}, 0, {}, 7, 0}, 1},
      {"extruded quad", Face{0, {at(0, 0, 0), at(4, 0, 0), at(4, 3, 0), at(0, 3, 0)}, 5, {}, 7, 0},
       6},
      {"two corners, extruded", Face{0, {at(0, 0, 0), at(4, 0, 0)}, 5, {}, 7, 0}, 1},
      {"two corners, flat", Face{0, {at(0, 0, 0), at(4, 0, 0)}, 0, {}, 7, 0}, 0},
      {"collinear corners", Face{0, {at(0, 0, 0), at(1, 0, 0), at(2, 0, 0)}, 0, {}, 7, 0}, 0},
      {"one corner, extruded", Face{0, {at(1, 1, 1)}, 5, {}, 7, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<tools::SurfacePolygon> surfaces = tools::faceSurfaces(c.face);
    EXPECT_EQ(surfaces.size(), c.polygons);
    for (const tools::SurfacePolygon& s : surfaces) {
      EXPECT_NEAR(std::hypot(s.normal.x, s.normal.y, s.normal.height), 1.0, 1e-12);
    }
  }
  // The counter-clockwise triangle faces up; its walls face outwards.
  const std::vector<tools::SurfacePolygon> prism =
      tools::faceSurfaces(Face{0, {at(0, 0, 0), at(4, 0, 0), at(0, 3, 0)}, 2, {}, 7, 0});
  ASSERT_EQ(prism.size(), 5u);
  // Base and top both point up: the normal follows the order of the corners and is not turned
  // outwards for the base.
  EXPECT_EQ(prism[0].normal.height, 1.0);
  EXPECT_EQ(prism[1].normal.height, 1.0);
  EXPECT_EQ(prism[1].corners[0].height, 2.0);
  // The edge runs from (0, 0) to (4, 0) and the third corner lies at y = 3, so outwards is towards
  // negative y.
  EXPECT_EQ(prism[2].normal.y, -1.0);  // the wall along the x axis
}

TEST(Gltf, ProgramWritesGltfOrGlbByExtensionOrFormat) {
  ScratchDir dir;
  ASSERT_EQ(
      runTarnovex({std::string(TARNOVEX_SOURCE_DIR) + "/examples/house.dxf", dir.file("house.orv")})
          .status,
      0);
  struct Case {
    std::vector<std::string> args;
    std::string file;
    bool binary;
  };
  // The extension counts in either case of letters, --format supplies the form where there is no
  // extension, and it wins over one that disagrees: c.glb is written as text.
  const Case cases[] = {
      {{"-o", dir.file("a.gltf")}, "a.gltf", false},
      {{"-o", dir.file("a.glb")}, "a.glb", true},
      {{"-o", dir.file("b.GLB")}, "b.GLB", true},
      {{"-o", dir.file("model"), "--format", "glb"}, "model", true},
      {{"--format", "gltf", "-o", dir.file("c.glb")}, "c.glb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args = {dir.file("house.orv")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult r = runProgram(ORVVIEW_BINARY, args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Loading with the expected form is what checks the choice. The area code is tested for its
    // type alone, as its value depends on the example drawing.
    const tinygltf::Model m = readBack(dir.read(c.file), c.binary);
    EXPECT_EQ(m.nodes.size(), 1u);
    EXPECT_EQ(m.asset.extras.Get("orvAreaCode").IsInt(), true);
  }
}

}  // namespace
}  // namespace tarnovex::test
