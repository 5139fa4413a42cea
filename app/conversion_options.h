#pragma once
// What the command line asks of one conversion.

#include <cstdint>
#include <string>

namespace tarnovex {

struct ConversionOptions {
  std::string dxfName;
  std::string orvName;
  int16_t circleSegments = 24;
  int16_t areaCode = 8;
  bool edgeFlag = false;
  bool unitsFlag = false;
  bool showSummary = false;
  bool traceFlag = false;
  bool modern = false;
  float zoom = 0.0f;
  int64_t groupBudget = 0;  // tests and fuzzing only
  // Threads converting a large ENTITIES section (1: one after the other) and
  // the input bytes of one part (0: the default); the output is the same.
  int16_t threads = 1;
  int64_t chunkBytes = 0;
};

}  // namespace tarnovex
