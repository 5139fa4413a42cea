#pragma once
// The state of the polyline being converted: two segment slots, `previous`
// (waiting to be written) and `current` (ending at the vertex just read).

#include <cstdint>

namespace tarnovex {

enum class SegmentKind : int16_t { None = 0, Straight = 1, Arc = 2, End = 3 };

struct SegmentSlot {
  float x[2] = {};
  float y[2] = {};
  float cornerX[4] = {};  // vertex + 2 * side; side 0 left, 1 right
  float cornerY[4] = {};
  float width[2] = {};
  float bulge = 0.0f;
  float centerX = 0.0f;
  float centerY = 0.0f;
  float radius = 0.0f;
};

struct SavedVertex {
  float startWidth = 0.0f;
  float endWidth = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float bulge = 0.0f;
};

struct PolylineState {
  int16_t polylineFlags = 0;
  SegmentKind previousKind = SegmentKind::None;
  SegmentKind currentKind = SegmentKind::None;
  float defaultStartWidth = 0.0f;
  float defaultEndWidth = 0.0f;
  SegmentSlot previous;
  SegmentSlot current;
  int16_t lineType = 0;
  int16_t color = 0;
  float elevation = 0.0f;
  float thickness = 0.0f;
  int16_t arcFollowsArc = 0;
  int16_t closing = 0;
};

}  // namespace tarnovex
