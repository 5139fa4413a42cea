#pragma once
// A conversion context reading DXF lines from memory, for tests that drive
// one reader directly instead of a whole conversion. The unit factor is 1.

#include <memory>
#include <string>
#include <vector>

#include "app/conversion_context.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {

struct TextContext {
  explicit TextContext(const std::vector<std::string>& lines)
      : source(dxfText(lines)), ctx(std::make_unique<ConversionContext>(source, sink, console)) {
    ctx->scale.unitFactor = 1.0f;
  }

  MemorySource source;
  MemorySink sink;
  RecordingConsole console;
  std::unique_ptr<ConversionContext> ctx;
};

// The input offset at which line `index` (0-based) of `lines` begins.
inline int32_t lineOffset(const std::vector<std::string>& lines, size_t index) {
  size_t offset = 0;
  for (size_t i = 0; i < index; ++i) offset += lines[i].size() + 2;
  return static_cast<int32_t>(offset);
}

}  // namespace tarnovex::test
