#pragma once
// The measuring pass of -M run by itself on a drawing's text, as a drawing
// without usable extents is measured, and two measured boxes compared bit for
// bit (of -0 and 0 at an extreme, the one taken last counts).

#include <cstdint>
#include <string>

#include "orv/drawing_origin.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {

struct MeasureSetup {
  int16_t threads = 1;
  int64_t chunkBytes = 0;         // input bytes of one part (0: the default)
  bool passOverInstances = true;  // instances inside the box passed over
  bool passOverArcs = true;       // arcs inside the box not computed
  bool passOverPolylines = true;  // polyline pieces inside the box not computed
  bool passOverLines = true;      // lines inside the box not handed on
  bool passOverInstanceArcs = true;  // arcs of instances inside the box not computed
  bool passOverMarkers = true;    // the markers before and after an entity's layer passed over
};

ExtentBox measureText(const std::string& dxf, const MeasureSetup& setup = {});

// Expects each of the five values of `a` to have the bits of the one of `b`.
void expectSameBoxBits(const ExtentBox& a, const ExtentBox& b, const std::string& what = "");

// Expects the conversions of `dxf` under `on` and under `off` to write the
// same bytes and messages and to end with the same error code.
void expectSameConversions(const std::string& dxf, const RunSetup& on, const RunSetup& off,
                           const std::string& what);

// One of the measuring's passings-over: its switch in MeasureSetup and in
// RunSetup.
struct MeasuringSwitch {
  bool MeasureSetup::*measure;
  bool RunSetup::*run;
};

// Expects the box measured for `dxf` (with -M) to have the same bits, and its
// conversion the same bytes and messages, with the switch on and off: on one
// thread, and on three in parts of 512 bytes.
void expectSameWithSwitchOnAndOff(const std::string& dxf, MeasuringSwitch passOver,
                                  const std::string& what);

}  // namespace tarnovex::test
