#include "dxf/group_reader.h"

#include <cstdio>

#include "app/conversion_context.h"
#include "dxf/group_reader_inline.h"
#include "dxf/group_values.h"

namespace tarnovex {

void watchGroup(ConversionContext& ctx) {
  if (ctx.run.traceFlag) {
    ++ctx.groupCounter;
    char line[32];
    int n = std::snprintf(line, sizeof line, "%10ld\r", static_cast<long>(ctx.groupCounter));
    ctx.console->print(std::string_view(line, static_cast<size_t>(n)));
  }
  if (ctx.run.groupBudget > 0 && ctx.groupsRead > ctx.run.groupBudget) {
    fatal(ctx, ErrorCode::UserAbort, "the work budget of the conversion is used up");
  }
  if ((ctx.groupsRead & 4095) == 0 && ctx.console->interrupted()) {
    fatal(ctx, ErrorCode::UserAbort, "the conversion was interrupted");
  }
}

int16_t readGroup(ConversionContext& ctx, GroupText& value) { return readGroupInline(ctx, value); }

void skipToGroup(ConversionContext& ctx, int16_t code, std::string_view text) {
  GroupText value;
  for (;;) {
    if (readGroup(ctx, value) == code && value == text) return;
  }
}

double groupNumber(ConversionContext& ctx, const GroupText& value) {
  return groupNumberInline(ctx, value);
}

void seekInput(ConversionContext& ctx, int32_t position) { ctx.input.seek(position); }

void rewindInput(ConversionContext& ctx) { ctx.input.seek(0); }

int32_t inputPosition(const ConversionContext& ctx) {
  return static_cast<int32_t>(ctx.input.position());
}

}  // namespace tarnovex
