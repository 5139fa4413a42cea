#pragma once
// One whole conversion of arbitrary bytes, with the checks that must hold for
// every input. Used by the fuzz targets and by the test that replays the
// regression corpus.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnovex::fuzz {

// Groups one input may read: a few hundred bytes can ask for 10^18 block
// instances, so the work is capped here rather than by a time-out. Using it
// up ends the conversion like ESC.
inline constexpr int64_t kGroupBudget = 20000;

// Which checks a run of `convertAndCheck` makes. The conversion in parts
// takes three threads and most of the time of an input, so it has a fuzz
// target of its own, which feeds the fuzzer what the parts cover.
enum class Checks {
  Whole,  // the checks on the conversion on one thread (fuzz_convert)
  Parts,  // converted again in parts and compared with it (fuzz_parts)
  All,    // both (the replay of the stored inputs)
};

// Converts `data` into memory and checks the result.
//
// When the data begins with "#!", the rest of that first line holds option
// words as on the command line (a line the command line rejects converts with
// the default options) and the DXF text starts after it. Two more words on
// that line steer the run itself:
//   %wN  the output fails after N bytes;
//   %eN  ESC is waiting at the N-th look at the keyboard (N from 1).
//
// What must hold: the output is the ORV header(s), counted in the run's
// headerBytes, and whole 8-byte records that read back as the converter's own
// header text, known record kinds and coordinates within the ORV range; the
// chains and faces are closed (only the last one may be cut short by a
// failure); a completed conversion carries no failure and a failed one has a
// cause; the diagnostic is one line without control characters; with a
// failing output, the bytes are a prefix of what the same conversion writes
// to an output that does not fail. Converted again in parts, the same bytes
// and the same end. `checks` says which of the two kinds are made.
// Returns an empty string when every check held, else what failed.
std::string convertAndCheck(const uint8_t* data, size_t size, Checks checks = Checks::All);

}  // namespace tarnovex::fuzz
