#pragma once
// Finding, from some byte in the middle of a DXF file, a place where an
// entity seems to begin: a line holding only the group code 0, followed by a
// line that begins with a capital letter (an entity name). Value lines are
// followed by code lines, which are numbers, so in a sound file such a pair
// is a group 0. The finding is a guess; what is read from it is checked.

#include <cstdint>

#include "dxf/byte_source.h"

namespace tarnovex {

// The offset of the first such code line that begins at or after `from` and
// before `to`, or -1.
int64_t findEntityStart(ByteSource& source, int64_t from, int64_t to);

}  // namespace tarnovex
