#pragma once
// Binary DXF: the groups of a drawing stored as binary numbers and zero-ended
// texts after a sentinel of 22 bytes. The converter reads text DXF only and
// refuses such a file by its sentinel, before anything is read as lines.

#include "dxf/byte_source.h"

namespace tarnovex {

// True when the input begins with the sentinel of binary DXF ("... Binary
// DXF", CR, LF, SUB, NUL). A read error gives false: the line reader meets
// it again and reports it.
bool isBinaryDxf(ByteSource& source);

}  // namespace tarnovex
