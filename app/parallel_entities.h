#pragma once
// A large ENTITIES section converted in parts on several threads and written
// in the order of the input: byte for byte what one thread writes.
//
// The section is cut into parts of about `chunkBytes` input bytes; a part
// begins at the first entity at or past its cut. The part being written is
// converted from the exact state. Each later part is converted ahead on a
// thread of its own: it starts reading a little before its cut, so that the
// entities there leave in the records what they leave in a whole
// conversion, and notes the state at its first entity. When the part before
// it arrives at that entity, the two states are compared bit for bit: if they
// are equal, the part ahead is what a single conversion would write there and
// its bytes follow; if not, the part before goes on through it itself.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the ENTITIES section in parts when the run allows several threads
// and the rest of the input is large enough; the current group is the group
// 0 naming the first entity. True when done so: the output and the context
// are as dispatchEntities leaves them, and a failure ends the conversion as it
// would. False, with nothing done, otherwise.
bool convertEntitiesInParts(ConversionContext& ctx);

// The threads the program uses: those of the machine, at most 14; the
// environment variable TARNOVEX_THREADS (1 to 64) chooses another number.
int16_t defaultConversionThreads();

}  // namespace tarnovex
