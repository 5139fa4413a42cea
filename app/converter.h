#pragma once
// The conversion driver: one DXF file in, one ORV file out.

#include <cstdint>
#include <string>

#include "app/console.h"
#include "app/conversion_context.h"
#include "app/conversion_options.h"

namespace tarnovex {

// The settings `convert` fixes before the first section is read.
struct ConversionSettings {
  int16_t circleSegments = 24;
  int16_t areaCode = 8;
  bool edgeFlag = false;
  double zoom = 0.0;
};

struct ConversionOutcome {
  int16_t result = -1;     // 1 or -1, as the section loop left it
  bool completed = false;  // the group 0 "EOF" was read and the output is whole
  FailureReport failure;   // why not, when not completed
  int64_t failureLine = 0; // the line of failure.position, 0 when there is none
};

// The run flags of the options (units, trace, -M, work budget) into the
// context, and the settings `convert` fixes.
void applyRunOptions(ConversionContext& ctx, const ConversionOptions& options);
ConversionSettings settingsOf(const ConversionOptions& options);

// Runs a conversion on an open input and output: fixes the scale, reads the
// sections up to the group 0 "EOF" and flushes the output. Every fatal error
// of the conversion comes back here.
ConversionOutcome convert(ConversionContext& ctx, const ConversionSettings& settings);

// Opens the DXF file, creates the ORV file (unless it is the DXF file itself),
// converts and closes both.
ConversionOutcome convertFiles(const ConversionOptions& options, Console& console);

// The cause a conversion that ran out of memory reports.
inline constexpr const char* kMemoryFailureCause = "not enough memory to convert the drawing";

// The one line printed on standard error for a failed conversion.
std::string diagnostic(const ConversionOutcome& outcome, const std::string& dxfName);

}  // namespace tarnovex
