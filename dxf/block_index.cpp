/*
 * Records where each block definition begins, so that its groups can be read later by seeking
 * there; a lookup by name draws on the same list in the context.
 */
#include "dxf/block_index.h"

#include <string>

#include "app/conversion_context.h"
#include "dxf/group_reader.h"

namespace tarnovex {

int16_t readBlocksSection(ConversionContext& ctx) {
  GroupText value;
  for (;;) {
    while (readGroup(ctx, value) != 0) {
    }
    if (value == "ENDSEC") return 1;
    if (!(value == "BLOCK")) {
      return structureError(ctx, "the BLOCKS section holds the group 0 " + quoted(value.view()) +
                                     " outside a block definition");
    }
    // Taken before the name is read, so that a later seek meets the definition's groups from the
    // first one on.
    const int32_t position = inputPosition(ctx);
    while (readGroup(ctx, value) != 2) {
    }
    addBlock(ctx, value.view(), position);
    // Passes the definition's own group 0 entities, which the loop above would otherwise report as
    // a fault.
    skipToGroup(ctx, 0, "ENDBLK");
  }
}

int16_t addBlock(ConversionContext& ctx, std::string_view name, int32_t position) {
  if (!ctx.names.blocks.append(BlockRecord{std::string(name), position})) {
    ctx.run.errorCode = ErrorCode::MemoryFailed;
    return -1;
  }
  return 1;
}

int16_t findBlock(ConversionContext& ctx, std::string_view name, int32_t& position) {
  const BlockRecord* block = ctx.names.lists().blocks.find(name);
  if (block == nullptr) return -1;
  position = block->position;
  return 1;
}

}  // namespace tarnovex
