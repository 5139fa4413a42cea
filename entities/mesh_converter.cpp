/*
 * Turns the groups of one MESH into face edges in two steps. While the entity is read, MeshGroups
 * follows the group codes through its phases and fills the context's MeshStore with vertices and
 * raw face values. Only afterwards does convertMesh split those values into faces and pass each to
 * drawMeshFace, so all vertices are known before an edge is looked up.
 */
#include "entities/mesh_converter.h"

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"
#include "entities/entity_reader.h"
#include "entities/mesh_store.h"
#include "orv/drawing_origin.h"

namespace tarnovex {

namespace {

// Face values a MESH may keep: corner counts and vertex numbers together.
constexpr size_t kMaxFaceValues = 8 * static_cast<size_t>(kMaxMeshVertices);
const char* const kWhat = "a MESH";

// A group 90 value as a vertex number or corner count; -1 when it is no
// whole number a mesh could use.
int32_t meshNumber(const GroupText& value) {
  const double v = decimalValue(value.view());
  // Written as a negation so that NaN gives -1 too; the upper bound keeps the cast within int32_t.
  if (!(v >= 0.0 && v < 2147483647.0)) return -1;
  return static_cast<int32_t>(v);
}

// The phase only moves forward, on groups 92, 93 and 94, because codes are reused: a 90 is a face
// value only between 93 and 94.
class MeshGroups : public GroupTaker {
 public:
  explicit MeshGroups(MeshStore& store) : store_(store) {}

  bool take(ConversionContext& ctx, int16_t code, const GroupText& value) override {
    switch (phase_) {
      case Phase::Before:
        if (code == 92) phase_ = Phase::Vertices;
        return code == 92;
      case Phase::Vertices:
        if (code == 10 || code == 20 || code == 30) {
          takeCoordinate(ctx, code, value);
          return true;
        }
        if (code != 93) return false;
        // No further group 10 follows the last vertex, so it is stored here.
        keepPending(ctx);
        phase_ = Phase::Faces;
        return true;
      case Phase::Faces:
        if (code == 90) {
          // Tested before the push, so exactly 8 * 32768 = 262144 values fit.
          if (store_.faceValues.size() >= kMaxFaceValues) {
            fatal(ctx, ErrorCode::MemoryFailed,
                  std::string(kWhat) + " has more than " + std::to_string(kMaxFaceValues) +
                      " face values, the most a mesh may keep",
                  ctx.valueLinePosition);
          }
          store_.faceValues.push_back(meshNumber(value));
          return true;
        }
        if (code == 94) phase_ = Phase::After;
        return code == 94;
      case Phase::After:
        // Edges, creases and overrides name vertices in groups 90 to 92.
        return code == 90 || code == 91 || code == 92 || code == 95 || code == 140;
    }
    return false;
  }

  // The vertex still being read ends with the MESH's groups.
  void finish(ConversionContext& ctx) { keepPending(ctx); }

 private:
  enum class Phase { Before, Vertices, Faces, After };

  void takeCoordinate(ConversionContext& ctx, int16_t code, const GroupText& value) {
    // Drawing coordinates as the entity reader takes a point's.
    const double v = groupNumber(ctx, value);
    if (code == 10) {
      // A group 10 opens a vertex and thereby completes the one before it. The new one starts with
      // y and z at 0, which stay if its 20 or 30 is absent.
      keepPending(ctx);
      pending_ = {drawingX(ctx, v), 0.0f, 0.0f};
      // Kept because the vertex is stored only after later groups are read; an error then still
      // names the vertex's own line.
      pendingAt_ = ctx.valueLinePosition;
      hasPending_ = true;
    } else if (code == 20) {
      pending_.y = drawingY(ctx, v);
    } else {
      pending_.z = static_cast<float>(v * static_cast<double>(ctx.scale.unitFactor));
    }
  }
  void keepPending(ConversionContext& ctx) {
    if (hasPending_) keepMeshVertex(ctx, store_, pending_, pendingAt_, kWhat);
    // Cleared so that finish, coming after group 93, does not store the last vertex twice.
    hasPending_ = false;
  }

  MeshStore& store_;
  Phase phase_ = Phase::Before;
  SpatialPoint pending_;
  int64_t pendingAt_ = 0;
  bool hasPending_ = false;
};

}  // namespace

int16_t convertMesh(ConversionContext& ctx) {
  MeshStore& store = ctx.mesh;
  store.clear();
  // Taken before the groups are read, so that errors while drawing name the start of the MESH.
  const int64_t position = ctx.valueLinePosition;
  MeshGroups groups(store);
  if (readEntityGroups(ctx, groups) == -1) return -1;
  groups.finish(ctx);

  const EntityState& e = ctx.entity;
  const std::vector<int32_t>& values = store.faceValues;
  size_t i = 0;
  while (i < values.size()) {
    const int32_t count = values[i++];
    if (count < 1) continue;
    std::vector<MeshCorner>& corners = store.corners;
    corners.clear();
    // Values 3 0 1 2 4 0 2 3 4 give a triangle 0 1 2 and a quadrilateral 0 2 3 4. A count larger
    // than what remains stops at the end of the list.
    for (int32_t k = 0; k < count && i < values.size(); ++k) corners.push_back({values[i++], true});
    drawMeshFace(ctx, store, corners, e.color, e.lineType, position, kWhat);
  }
  return 1;
}

}  // namespace tarnovex
