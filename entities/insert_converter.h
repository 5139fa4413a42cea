#pragma once
// INSERT: block references, nested and in column/row arrays.

#include <cstdint>

namespace tarnovex {

struct ConversionContext;

// Converts the INSERT entity named in groupValue: every instance of its
// column/row array re-reads the block definition through the dispatcher with
// the combined transform set. Returns with the next entity's name in
// groupValue, the input and the block transform exactly as they were after
// the INSERT's own groups. A missing block, counts of 0 or less, a block
// already being expanded around this INSERT and a 65th nesting level draw
// nothing. -1 when the INSERT's layer is unknown (dropped), else 1.
int16_t convertInsert(ConversionContext& ctx);

}  // namespace tarnovex
