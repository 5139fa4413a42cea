#pragma once
// A long stretch of a conversion done in parts on several threads and written
// in order: byte for byte what one thread writes.
//
// The stretch is cut at keys (input positions of entities, or instances of a
// block array); a part begins at the first place the conversion stops at
// with a key at or past its cut. The part being written is converted from the
// exact state, into the ORV file. Each later part is converted ahead on a
// thread of its own from a little before its cut, so that what it reads there
// leaves in the records what it leaves in a whole conversion; it notes the
// state at its first stop into its own buffer. When the part before it
// arrives there, the two states are compared bit for bit: equal, the part
// ahead is what one thread would write from there and its bytes follow; not,
// the part before goes on through the stretch itself.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// What differs between the stretches converted in parts.
class PartWork {
 public:
  virtual ~PartWork() = default;
  // The key at which part `index` begins (index 0 at the start of the
  // stretch); INT64_MAX past the last part.
  virtual int64_t cut(int64_t index) const = 0;
  // Converts a part ahead: `ctx` holds the carried state as it stood at the
  // stop at `stateKey` (the start of the stretch, or a later stop of a part
  // written before; at most `cut`); the conversion starts a little before
  // `cut` and goes on until the context's chunk boundary stops it
  // (kChunkEnd) or the stretch ends.
  virtual int16_t convertAhead(ConversionContext& ctx, int64_t cut, int64_t stateKey) = 0;
  // Whether a part ahead may begin at the stop `ctx` stands at, its first at
  // or past its cut: false where the part before never stops (inside an
  // entity reaching over the cut), and the part ahead is then given up
  // there rather than converted to no use.
  virtual bool mayBeginAt(const ConversionContext&) const { return true; }
  // While it waits for the part being written, the writing thread converts
  // a part ahead too, this many keys at a time before it looks at the part
  // being written again; 0: it converts none.
  virtual int64_t sliceKeys() const { return 0; }
  // Converts on from the stop at `key` (the start of the stretch for the
  // first part): until the chunk boundary stops it again or the stretch ends.
  virtual int16_t convertOn(ConversionContext& ctx, int64_t key) = 0;
};

// Converts the stretch that `main` stands at the start of, in `partCount`
// parts with `threads` threads besides the calling one. The parts' contexts
// stop at keys held in `limit` (a field of ConversionContext compared with
// the key where the stretch's converter asks its chunk boundary). Afterwards
// `main` carries the state the stretch leaves and the ORV file holds its
// bytes. A failure ends the conversion as it would with one thread. In a
// measuring pass each part takes the points from its start on into a box of
// its own, and `main`'s box is theirs merged in their order: the bits one
// thread measures.
// Threads, and parts, that cannot be had are not used: the writing thread
// converts their stretches itself. False, with nothing done, when the
// writing thread cannot have the memory of a part: the caller converts the
// stretch on `main` itself. Memory that runs out where the writing thread
// needs it throws std::bad_alloc.
bool convertInParts(ConversionContext& main, PartWork& work, int64_t partCount, int threads,
                    int64_t ConversionContext::*limit);

// The input bytes of one part of the ENTITIES section: the run's choice, else
// 512 KB.
int64_t partBytes(const ConversionContext& ctx);

// Whether the run may convert in parts from `ctx`: several threads, no
// tracing, no work budget, not already in a part.
bool mayConvertInParts(const ConversionContext& ctx);

// The threads the program uses: one for each core it may run on, at most 14;
// the environment variable TARNOVEX_THREADS (1 to 64) chooses another number.
int16_t defaultConversionThreads();

}  // namespace tarnovex
