#pragma once
// One whole conversion of arbitrary bytes, with the checks that must hold for
// every input. Used by the fuzz target and by the test that replays the
// regression corpus.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnovex::fuzz {

// Groups one input may read: a few hundred bytes can ask for 10^18 block
// instances, so the work is capped here rather than by a time-out.
inline constexpr int64_t kGroupBudget = 200000;

// Converts `data`. When it begins with "#!", the rest of that first line holds
// option words (as on the command line) and the DXF text starts after it.
// Returns an empty string when every check held, else what failed.
std::string convertAndCheck(const uint8_t* data, size_t size);

}  // namespace tarnovex::fuzz
