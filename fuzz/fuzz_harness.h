#pragma once
// One whole conversion of arbitrary bytes, with the checks that must hold for
// every input. Used by the fuzz target and by the test that replays the
// regression corpus.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarnovex::fuzz {

// Groups one input may read: a few hundred bytes can ask for 10^18 block
// instances, so the work is capped here rather than by a time-out. Using it
// up ends the conversion like ESC.
inline constexpr int64_t kGroupBudget = 20000;

// Which inputs are converted again in parts on three threads and compared
// with the conversion on one thread: every one (the replay of the stored
// inputs), or a share of them (the fuzz target: the parts cost three threads
// and most of the time), chosen by a hash of the input's bytes, so that an
// input found failing fails again when it is replayed.
enum class PartsCheck { Always, Share };
// With PartsCheck::Share, one input in this many is converted in parts.
inline constexpr uint64_t kPartsShare = 8;

// Whether the parts are checked for these bytes with PartsCheck::Share.
bool partsCheckedFor(const uint8_t* data, size_t size);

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
// to an output that does not fail; converted again in parts (every input, or
// the share `parts` says), the same bytes and the same end.
// Returns an empty string when every check held, else what failed.
std::string convertAndCheck(const uint8_t* data, size_t size,
                            PartsCheck parts = PartsCheck::Always);

}  // namespace tarnovex::fuzz
