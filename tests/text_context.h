#pragma once
// A conversion context reading DXF lines from memory, for tests that drive
// one reader directly instead of a whole conversion. The unit factor is 1.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/carried_state.h"
#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "entities/entity_reader.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {

// Unlike TextContext, takes the lines themselves and sets the unit factor.
struct LinesContext {
  explicit LinesContext(const std::vector<std::string>& lines)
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

// `convert` (-M) on the entity that `lines` begin with leaves the state that
// reading its groups as a skipped entity leaves, up to the next group 0.
template <typename Convert>
void expectLeavesWhatASkippedEntityLeaves(const std::vector<std::string>& lines,
                                          Convert convert) {
  LinesContext converted(lines);
  LinesContext skipped(lines);
  for (LinesContext* c : {&converted, &skipped}) {
    c->ctx->run.modern = true;
    c->ctx->entity.groupCode = readGroup(*c->ctx, c->ctx->entity.groupValue);
  }
  convert(*converted.ctx);
  readEntityGroups(*skipped.ctx);
  EXPECT_EQ(encodeCarriedState(*converted.ctx), encodeCarriedState(*skipped.ctx));
  EXPECT_EQ(converted.ctx->entity.groupValue.view(), "ENDSEC");
}

}  // namespace tarnovex::test
