#pragma once
// Reading DXF groups: a code line and a value line, counted in inputPosition.

#include <cstdint>
#include <string_view>

#include "dxf/group_text.h"

namespace tarnovex {

struct ConversionContext;

// Reads one group: returns its code (the leading integer of the code line)
// and leaves the value text in `value`. With tracing on, counts the group and
// prints the counter.
int16_t readGroup(ConversionContext& ctx, GroupText& value);

// Reads groups up to and including the first whose code is `code` and whose
// value is exactly `text`.
void skipToGroup(ConversionContext& ctx, int16_t code, std::string_view text);

// Passes over the groups from the input position on that no entity reads,
// the handle (5), the owner (330) and the subclass markers (100) of current
// writers, and counts them, as reading them as groups would: inside block
// instances those the memo keeps, outside them those of the usual shape
// (LineReader::passOverUnreadGroups). Any other group stops it.
void passOverUnreadGroups(ConversionContext& ctx);

// The decimal value of `value`, the value of the group read last; kept with
// the group when it was read inside a block instance.
double groupNumber(ConversionContext& ctx, const GroupText& value);

// Moves the input to `position`; the next group read starts there.
void seekInput(ConversionContext& ctx, int32_t position);
// Moves the input to its start (inputPosition 0).
void rewindInput(ConversionContext& ctx);
// The offset of the next byte to be read.
int32_t inputPosition(const ConversionContext& ctx);

}  // namespace tarnovex
