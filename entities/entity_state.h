#pragma once
// The group values of the entity being converted: one record shared by every
// converter and every INSERT level. Only elevation, thickness, colour and line
// type are reset per entity; every other field keeps what the last entity that
// had the group left in it.

#include <cstdint>

#include "dxf/group_text.h"

namespace tarnovex {

constexpr int16_t kByLayer = 256;
constexpr int16_t kByBlock = 0;          // colour number of BYBLOCK
constexpr int16_t kLineTypeByBlock = 8;  // line-type code of BYBLOCK

struct EntityState {
  int16_t groupCode = 0;
  GroupText groupValue;
  GroupText name;            // group 2
  int16_t lineType = kByLayer;  // group 6
  float pointX[4] = {};      // groups 10..13
  float pointY[4] = {};      // groups 20..23
  float elevation = 0.0f;    // group 38
  float thickness = 0.0f;    // group 39
  float radius = 0.0f;       // group 40
  float endWidth = 0.0f;     // group 41, scaled
  float bulge = 0.0f;        // group 42
  float insertScaleX = 0.0f;  // group 41, plain
  float insertScaleY = 0.0f;  // group 42, plain
  float insertScaleZ = 0.0f;  // group 43
  float startAngle = 0.0f;   // group 50
  float endAngle = 0.0f;     // group 51
  int16_t flags = 0;         // group 70
  float columnSpacing = 0.0f;  // group 44
  float rowSpacing = 0.0f;     // group 45
  int16_t columnCount = 0;   // group 70
  int16_t rowCount = 0;      // group 71
  int16_t color = kByLayer;  // group 62
  int16_t layerColor = 0;    // from the layer named by group 8
  int16_t layerLineType = 0;

  // Read only with -M: the extrusion direction (groups 210, 220, 230), paper
  // space (group 67) and an LWPOLYLINE's constant width (group 43, scaled),
  // reset per entity; an ELLIPSE's axis ratio (group 40, plain) and its start
  // and end parameters (groups 41, 42), reset by the ELLIPSE converter.
  double extrusionX = 0.0, extrusionY = 0.0, extrusionZ = 1.0;
  bool paperSpace = false;
  double ellipseRatio = 1.0;
  double ellipseStart = 0.0;
  double ellipseEnd = 6.283185307179586;
  float constantWidth = 0.0f;  // group 43 scaled: an LWPOLYLINE's width
  // The POLYLINE header being converted lies in a mirrored plane, so its
  // vertices are mirrored too.
  bool polylineMirrored = false;
  // Read only with -M and reset per entity: the z of the points (groups 30
  // to 33, scaled), whether the entity has a group 38, and the vertex
  // numbers of a polyface mesh's face record (groups 71 to 74).
  float pointZ[4] = {};
  bool hasElevation = false;
  int16_t faceVertices[4] = {};
};

}  // namespace tarnovex
