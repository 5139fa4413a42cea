#include "dxf/entity_start.h"

#include <string>

namespace tarnovex {

namespace {

constexpr int64_t kMaxWindow = int64_t{1} << 20;
constexpr int64_t kLineSlack = 256;  // room for the name line after the last code line

bool isSpace(char c) { return c == ' '; }

}  // namespace

int64_t findEntityStart(ByteSource& source, int64_t from, int64_t to) {
  if (from < 1 || to <= from) return -1;
  if (to - from > kMaxWindow) to = from + kMaxWindow;
  // One byte before `from`, so that a line starting at `from` is seen to.
  const int64_t first = from - 1;
  std::string bytes(static_cast<size_t>(to + kLineSlack - first), '\0');
  int64_t filled = 0;
  while (filled < static_cast<int64_t>(bytes.size())) {
    const int64_t n = source.readAt(first + filled, bytes.data() + filled,
                                    bytes.size() - static_cast<size_t>(filled));
    if (n <= 0) break;
    filled += n;
  }
  bytes.resize(static_cast<size_t>(filled));
  const size_t size = bytes.size();
  for (size_t i = 0; i + 1 < size && first + static_cast<int64_t>(i) + 1 < to; ++i) {
    if (bytes[i] != '\n') continue;
    // The code line: spaces, "0", spaces, then CR LF or LF.
    size_t p = i + 1;
    while (p < size && isSpace(bytes[p])) ++p;
    if (p >= size || bytes[p] != '0') continue;
    ++p;
    while (p < size && isSpace(bytes[p])) ++p;
    if (p < size && bytes[p] == '\r') ++p;
    if (p >= size || bytes[p] != '\n') continue;
    ++p;
    // The name line.
    while (p < size && isSpace(bytes[p])) ++p;
    if (p < size && bytes[p] >= 'A' && bytes[p] <= 'Z') return first + static_cast<int64_t>(i) + 1;
  }
  return -1;
}

}  // namespace tarnovex
