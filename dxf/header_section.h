#pragma once
// The HEADER section: the view set-up and the point display settings.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

struct HeaderValues {
  float viewCenterX = 0.0f;
  float viewCenterY = 0.0f;
  float viewSize = 0.0f;
  float viewDirX = 0.0f;
  float viewDirY = 0.0f;
  float viewDirZ = 0.0f;
  int16_t pointMode = 0;
  float pointSize = 0.0f;
};

// Reads the section after its group 2 "HEADER" up to its group 0 "ENDSEC":
// 1 there; -1 at a group 0 of another value (BadStructure) or a group with
// code -1 (no code stored). ESC ends the conversion with UserAbort.
int16_t readHeaderSection(ConversionContext& ctx);

}  // namespace tarnovex
