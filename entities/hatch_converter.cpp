#include "entities/hatch_converter.h"

#include <optional>
#include <string>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"
#include "entities/arbitrary_axis.h"
#include "entities/curve_chain.h"
#include "entities/entity_reader.h"
#include "entities/hatch_edges.h"
#include "entities/plane_mirror.h"
#include "entities/spline_groups.h"
#include "orv/drawing_origin.h"

namespace tarnovex {

namespace {

// The groups that may stand inside the boundary paths. The first group of
// any other code (75, the hatch style, in every writer) ends them: what
// follows (pattern lines, seed points, gradients) is not drawn, and its 10
// and 20 groups are no vertices.
bool pathGroup(int16_t code) {
  switch (code) {
    case 10: case 20: case 11: case 21: case 12: case 22: case 13: case 23:
    case 40: case 42: case 50: case 51:
    case 72: case 73: case 74: case 92: case 93: case 94: case 95: case 96: case 97:
    case 330:
      return true;
    default:
      return false;
  }
}

// Reads the boundary paths group by group. The counts the drawing gives
// (paths 91, edges and vertices 93, knots 95, control points 96, fit points
// 97, source objects 97) are not needed: a group 92 begins each path, a
// group 72 each edge, a group 10 each vertex, and the handles of source
// objects (330) are passed over. So nothing is kept for a count, and a count
// that claims more than follows cannot mislead the reading.
class BoundaryPaths {
 public:
  BoundaryPaths(ConversionContext& ctx, const ChainStyle& style)
      : ctx_(ctx), chain_(ctx, style), spline_("HATCH spline edge"), mirrored_(style.mirrored) {}

  // A path begins; `flags` is its group 92 (bit 2: a polyline path).
  void beginPath(int16_t flags) {
    endPath();
    polyline_ = (flags & 2) != 0;
    inPath_ = true;
    vertices_ = 0;
    pending_ = false;
    edge_ = HatchEdge{};
  }

  // The path ends: its last edge or vertex is drawn and the chain closed.
  void endPath() {
    if (!inPath_) return;
    if (polyline_) {
      takeVertex();
      // The segment from the last vertex back to the first, with its bulge.
      if (vertices_ > 1) addBulgeSegment(chain_, lastX_, lastY_, lastBulge_, firstX_, firstY_, segments());
    } else {
      endEdge();
    }
    chain_.close();
    inPath_ = false;
  }

  void group(int16_t code, std::string_view value) {
    if (code == 92) return beginPath(leadingInteger(value));
    if (!inPath_) return;
    if (polyline_) vertexGroup(code, value);
    else edgeGroup(code, value);
  }

 private:
  int16_t segments() const { return ctx_.run.circleSegments; }
  double scaled(std::string_view value) const { return scaledValue(ctx_, value); }
  // A point of the path, in the hatch's plane: relative to the drawing's
  // origin, from the other side when the plane is mirrored.
  double placedX(std::string_view value) const {
    return tarnovex::placedX(ctx_, decimalValue(value), mirrored_);
  }
  double placedY(std::string_view value) const { return tarnovex::placedY(ctx_, decimalValue(value)); }

  void vertexGroup(int16_t code, std::string_view value) {
    switch (code) {
      case 10:
        takeVertex();
        pending_ = true;
        x_ = placedX(value);
        y_ = 0.0;
        bulge_ = 0.0;
        break;
      case 20: y_ = placedY(value); break;
      case 42: bulge_ = decimalValue(value); break;
      default: break;  // 72 bulge flag, 73 closed flag, 93 count: the vertices say it
    }
  }

  // The vertex read is complete: the segment to it is drawn.
  void takeVertex() {
    if (!pending_) return;
    pending_ = false;
    if (vertices_ == 0) {
      chain_.add(x_, y_);
      firstX_ = x_;
      firstY_ = y_;
    } else {
      addBulgeSegment(chain_, lastX_, lastY_, lastBulge_, x_, y_, segments());
    }
    ++vertices_;
    lastX_ = x_;
    lastY_ = y_;
    lastBulge_ = bulge_;
  }

  void edgeGroup(int16_t code, std::string_view value) {
    if (code == 72) return beginEdge(leadingInteger(value));
    HatchEdge& e = edge_;
    if (e.type == 4) return splineGroup(code, value);
    switch (code) {
      case 10: e.x = placedX(value); break;
      case 20: e.y = placedY(value); break;
      // A line's end; an elliptic arc's major axis, relative to its centre.
      case 11: e.x1 = e.type == 3 ? scaled(value) : placedX(value); break;
      case 21: e.y1 = e.type == 3 ? scaled(value) : placedY(value); break;
      // The radius of an arc is a length; the axis ratio of an elliptic arc
      // is not.
      case 40: e.radius = e.type == 2 ? scaled(value) : decimalValue(value); break;
      case 50: e.startAngle = decimalValue(value); break;
      case 51: e.endAngle = decimalValue(value); break;
      case 73: e.counterClockwise = leadingInteger(value) != 0; break;
      default: break;
    }
  }

  void beginEdge(int16_t type) {
    endEdge();
    if (type < 1 || type > 4) {
      fatal(ctx_, ErrorCode::BadStructure,
            "the HATCH edge type " + std::to_string(type) +
                " is not known (1 line, 2 circular arc, 3 elliptic arc, 4 spline)",
            ctx_.valueLinePosition);
    }
    edge_ = HatchEdge{};
    edge_.type = type;
    // A line edge has no defaults but the origin.
    if (type == 1) edge_.x1 = 0.0;
    if (type == 4) spline_.begin(ctx_.valueLinePosition);
  }

  void endEdge() {
    if (edge_.type == 4) spline_.draw(ctx_, chain_);
    else addHatchEdge(chain_, edge_, segments());
    edge_.type = 0;
  }

  void splineGroup(int16_t code, std::string_view value) {
    FitTangents& t = spline_.tangents();
    switch (code) {
      case 94: spline_.degree(ctx_, leadingInteger(value)); break;
      case 40: spline_.knot(ctx_, decimalValue(value)); break;
      case 42: spline_.weight(ctx_, decimalValue(value)); break;
      case 10: spline_.controlX(ctx_, placedX(value)); break;
      case 20: spline_.controlY(placedY(value)); break;
      case 11: spline_.fitX(ctx_, placedX(value)); break;
      case 21: spline_.fitY(placedY(value)); break;
      case 12: t.haveStart = true; t.startX = decimalValue(value); break;
      case 22: t.startY = decimalValue(value); break;
      case 13: t.haveEnd = true; t.endX = decimalValue(value); break;
      case 23: t.endY = decimalValue(value); break;
      default: break;  // 73 rational, 74 periodic, counts: the groups say it
    }
  }

  ConversionContext& ctx_;
  CurveChain chain_;
  SplineGroups spline_;
  const bool mirrored_;
  bool inPath_ = false;
  bool polyline_ = false;
  // Polyline paths: the vertex being read, the first and the last taken.
  bool pending_ = false;
  int vertices_ = 0;
  double x_ = 0.0, y_ = 0.0, bulge_ = 0.0;
  double firstX_ = 0.0, firstY_ = 0.0;
  double lastX_ = 0.0, lastY_ = 0.0, lastBulge_ = 0.0;
  // Edge paths: the edge being read.
  HatchEdge edge_;
};

}  // namespace

int16_t convertHatch(ConversionContext& ctx) {
  EntityState& e = ctx.entity;
  // The entity is read once for its layer, colour, line type and extrusion
  // (leaving behind what any skipped entity leaves), then again for the
  // boundary paths.
  const int32_t start = inputPosition(ctx);
  if (readEntityGroups(ctx) == -1) return -1;
  const bool mirrored = extrudedDownwards(e);
  const float thickness = mirrored ? -e.thickness : e.thickness;
  seekInput(ctx, start);
  // The boundary paths and the elevation point are object coordinates: on a
  // tilted extrusion the paths are drawn in the hatch's own plane.
  const PlaneScope plane(ctx);

  // The height comes from the elevation point, the first point of the
  // hatch's own groups; it lies in the hatch's plane.
  enum class Part { BeforePaths, Paths, AfterPaths } part = Part::BeforePaths;
  float elevation = 0.0f;
  bool elevationRead = false;
  std::optional<BoundaryPaths> paths;
  for (;;) {
    const int16_t code = readGroup(ctx, e.groupValue);
    e.groupCode = code;
    if (code == 0) break;
    const std::string_view value = e.groupValue.view();
    if (part == Part::BeforePaths) {
      if (code == 30 && !elevationRead) {
        elevationRead = true;
        elevation = static_cast<float>(scaledValue(ctx, value));
        if (mirrored) elevation = -elevation;
      }
      if (code != 92) continue;
      part = Part::Paths;
      paths.emplace(ctx, ChainStyle{e.color, e.lineType, elevation, thickness, mirrored});
    }
    if (part == Part::Paths) {
      if (pathGroup(code)) {
        paths->group(code, value);
        continue;
      }
      paths->endPath();
      part = Part::AfterPaths;
    }
  }
  if (part == Part::Paths) paths->endPath();
  return 1;
}

}  // namespace tarnovex
