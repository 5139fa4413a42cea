#include "dxf/binary_dxf.h"

#include <cstring>

namespace tarnovex {

namespace {

// The sentinel as the writers of binary DXF put it, NUL included.
constexpr char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";
constexpr size_t kSentinelSize = sizeof kSentinel;
static_assert(kSentinelSize == 22, "the sentinel is 22 bytes, its NUL included");

}  // namespace

bool isBinaryDxf(ByteSource& source) {
  char start[kSentinelSize];
  size_t filled = 0;
  while (filled < kSentinelSize) {
    const int64_t n =
        source.readAt(static_cast<int64_t>(filled), start + filled, kSentinelSize - filled);
    if (n <= 0) return false;
    filled += static_cast<size_t>(n);
  }
  return std::memcmp(start, kSentinel, kSentinelSize) == 0;
}

}  // namespace tarnovex
