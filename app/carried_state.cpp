#include "app/carried_state.h"

#include <bit>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "app/conversion_context.h"

namespace tarnovex {

namespace {

// Appends values by their bits. Each record is taken apart with a structured
// binding, so a field added to one of them does not compile until it is
// named here.
class StateBytes {
 public:
  explicit StateBytes(std::string& out) : out_(out) { out_.clear(); }

  template <typename T>
  void add(const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
      char bytes[sizeof(T)];
      std::memcpy(bytes, &value, sizeof(T));
      out_.append(bytes, sizeof(T));
    } else if constexpr (std::is_array_v<T>) {
      for (const auto& item : value) add(item);
    } else {
      encode(value);
    }
  }
  template <typename... T>
  void all(const T&... values) {
    (add(values), ...);
  }

 private:
  // The text as a value reader sees it: its length and its characters.
  void encode(const GroupText& text) {
    add(text.length);
    out_.append(text.bytes, text.length);
  }
  void encode(const std::string& text) {
    add(text.size());
    out_.append(text);
  }
  void encode(const FailureReport& r) {
    const auto& [code, cause, position, laterDxfHint, endOfInput, measureAgain] = r;
    all(code, cause, position, laterDxfHint, endOfInput, measureAgain);
  }
  void encode(const RunState& r) {
    const auto& [circleSegments, edgeFlag, unitsFlag, traceFlag, modern, remeasureOnDrop, errorCode,
                 groupBudget, headerBytes, threads, chunkBytes, passOverInstances, passOverArcs,
                 replayEntities, passOverPolylines, passOverLines, passOverInstanceArcs,
                 passOverMarkers, failure] = r;
    all(circleSegments, edgeFlag, unitsFlag, traceFlag, modern, remeasureOnDrop, errorCode,
        groupBudget, headerBytes, threads, chunkBytes, passOverInstances, passOverArcs,
        replayEntities, passOverPolylines, passOverLines, passOverInstanceArcs, passOverMarkers,
        failure);
  }
  void encode(const DrawingScale& s) {
    const auto& [areaCode, zoom, unitFactor, originX, originY] = s;
    all(areaCode, zoom, unitFactor, originX, originY);
  }
  void encode(const HeaderValues& h) {
    const auto& [cx, cy, size, dx, dy, dz, pointMode, pointSize] = h;
    all(cx, cy, size, dx, dy, dz, pointMode, pointSize);
  }
  void encode(const EntityState& e) {
    const auto& [groupCode, groupValue, name, lineType, pointX, pointY, elevation, thickness,
                 radius, endWidth, bulge, insertScaleX, insertScaleY, insertScaleZ, startAngle,
                 endAngle, flags, columnSpacing, rowSpacing, columnCount, rowCount, color,
                 layerColor, layerLineType, extrusionX, extrusionY, extrusionZ, paperSpace,
                 ellipseRatio, ellipseStart, ellipseEnd, constantWidth, polylineMirrored,
                 pointZ, hasElevation, faceVertices] = e;
    all(groupCode, groupValue, name, lineType, pointX, pointY, elevation, thickness, radius,
        endWidth, bulge, insertScaleX, insertScaleY, insertScaleZ, startAngle, endAngle, flags,
        columnSpacing, rowSpacing, columnCount, rowCount, color, layerColor, layerLineType,
        extrusionX, extrusionY, extrusionZ, paperSpace, ellipseRatio, ellipseStart, ellipseEnd,
        constantWidth, polylineMirrored, pointZ, hasElevation, faceVertices);
  }
  void encode(const InsertTransform& t) {
    // The cosine and sine are kept for the rotation they belong to: a cache.
    const auto& [insideBlock, blockLineType, blockColor, baseX, baseY, baseZ, offsetX, offsetY,
                 offsetZ, scaleX, scaleY, scaleZ, rotation, columnStartY, columnStartX,
                 insertLayerColor, insertLayerLineType, spatial, plane, trigRotation, cosRotation,
                 sinRotation] = t;
    all(insideBlock, blockLineType, blockColor, baseX, baseY, baseZ, offsetX, offsetY, offsetZ,
        scaleX, scaleY, scaleZ, rotation, columnStartY, columnStartX, insertLayerColor,
        insertLayerLineType, spatial, plane);
  }
  void encode(const SegmentSlot& s) {
    const auto& [x, y, cornerX, cornerY, width, bulge, centerX, centerY, radius] = s;
    all(x, y, cornerX, cornerY, width, bulge, centerX, centerY, radius);
  }
  void encode(const PolylineState& p) {
    const auto& [polylineFlags, previousKind, currentKind, defaultStartWidth, defaultEndWidth,
                 previous, current, lineType, color, elevation, thickness, arcFollowsArc,
                 closing] = p;
    all(polylineFlags, previousKind, currentKind, defaultStartWidth, defaultEndWidth, previous,
        current, lineType, color, elevation, thickness, arcFollowsArc, closing);
  }
  void encode(const InsertNesting& n) {
    add(n.depth);
    for (int level = 0; level < n.depth && level < InsertNesting::kMaxDepth; ++level) {
      add(n.expanding[level]);
    }
  }

  std::string& out_;
};

// The carried records of a context, the one list that copying and comparing
// both go by (the reader's place comes on top). The measured box is copied
// but not compared: no entity reads it, and a part of a measuring pass takes
// its own points into a box of its own, which the parts merge in their order.
template <typename Context>
auto carried(Context& c) {
  return std::tie(c.run, c.scale, c.header, c.entity, c.transform, c.polyline, c.nesting,
                  c.chainOpen, c.measuring, c.codeLinePosition, c.valueLinePosition);
}

}  // namespace

void copyCarriedState(ConversionContext& to, const ConversionContext& from) {
  carried(to) = carried(from);
  to.measured = from.measured;
  to.lastMemoEntry = nullptr;
  to.lastSharedEntry = nullptr;
  to.input.seek(from.input.position());
  to.input.takeFacts(from.input);
}

void encodeCarriedState(const ConversionContext& ctx, std::string& out) {
  StateBytes bytes(out);
  std::apply([&bytes](const auto&... records) { bytes.all(records...); }, carried(ctx));
  bytes.add(ctx.input.position());
}

std::string encodeCarriedState(const ConversionContext& ctx) {
  std::string out;
  encodeCarriedState(ctx, out);
  return out;
}

}  // namespace tarnovex
