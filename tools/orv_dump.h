#pragma once
// The text that orvdump prints for an ORV file: each header with its checks,
// one line per record, the notes on records out of sequence and a summary.

#include <string>

#include "tools/orv_reader.h"

namespace tarnovex::tools {

// The whole dump, every line ended by "\n". When reading stopped early the
// dump ends with an "error:" line before the summary of what was read.
std::string dumpText(const OrvFile& file);

// One record line: "record 3 at offset 536: ChainEnd x 100 height 0 y 50
// colour 9 style 0".
std::string recordLine(size_t index, const OrvRecord& record);

}  // namespace tarnovex::tools
