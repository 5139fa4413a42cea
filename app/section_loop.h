#pragma once
// The section loop of a conversion: section after section up to the group 0
// "EOF", each handed to its reader.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

enum class LoopEnd { EndOfFile, Stopped };

// Reads from the current group on until the group 0 "EOF" (EndOfFile) or a
// structure fault or failing section reader (Stopped; `result` -1 where the
// driver's steps say so, the report in the run state).
LoopEnd readSections(ConversionContext& ctx, int16_t& result);

}  // namespace tarnovex
