#pragma once
// The BLOCKS section: each block definition's name and input position.

#include <cstdint>
#include <string_view>

namespace tarnovex {

struct ConversionContext;

// Reads the section after its group 2 "BLOCKS" up to its group 0 "ENDSEC",
// indexing every definition: 1 there, -1 on a structure fault.
int16_t readBlocksSection(ConversionContext& ctx);

// Appends a block record; 1, or -1 with MemoryFailed.
int16_t addBlock(ConversionContext& ctx, std::string_view name, int32_t position);

// Gives the position (just after the group 0 "BLOCK") of the first block of
// that name and returns 1; -1 when there is none.
int16_t findBlock(ConversionContext& ctx, std::string_view name, int32_t& position);

}  // namespace tarnovex
