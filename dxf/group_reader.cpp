#include "dxf/group_reader.h"

#include <cstdio>

#include "app/conversion_context.h"
#include "dxf/group_values.h"

namespace tarnovex {

namespace {

// A kept group, handed out as the line reader would read it.
inline int16_t handOut(ConversionContext& ctx, const GroupMemo::Entry& memo, int64_t position,
                       GroupText& value) {
  value = memo.value;
  ctx.codeLinePosition = position;
  ctx.valueLinePosition = position + memo.valueOffset;
  ctx.input.seek(position + memo.length);
  return memo.code;
}

// What is done at some groups only: the counter of -T, the work budget and,
// every 4096 groups, a look for Ctrl-C. Kept out of the way of the reading.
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

inline int16_t readOneGroup(ConversionContext& ctx, GroupText& value) {
  ++ctx.groupsRead;
  if (ctx.run.traceFlag || ctx.run.groupBudget > 0 || (ctx.groupsRead & 4095) == 0) {
    watchGroup(ctx);
  }
  const int64_t position = ctx.input.position();
  // Inside block instances the same groups come again and again.
  const bool memoize = ctx.nesting.depth > 0;
  ctx.lastMemoEntry = nullptr;
  ctx.lastSharedEntry = nullptr;
  if (memoize) {
    if (GroupMemo::Entry* memo = ctx.groupMemo.find(position)) {
      ctx.lastMemoEntry = memo;
      return handOut(ctx, *memo, position, value);
    }
    if (ctx.sharedMemo != nullptr) {
      if (const GroupMemo::Entry* memo = ctx.sharedMemo->peek(position, ctx.sharedMemoCursor)) {
        ctx.lastSharedEntry = memo;
        return handOut(ctx, *memo, position, value);
      }
    }
  }
  const bool lfEndsLine = ctx.run.modern;
  ctx.codeLinePosition = position;
  const int16_t code = ctx.input.readCodeLine(value, lfEndsLine);
  ctx.valueLinePosition = ctx.input.position();
  ctx.input.readLine(value, lfEndsLine);
  const int64_t length = ctx.input.position() - position;
  if (memoize && length <= INT32_MAX) {
    GroupMemo::Entry& memo = ctx.groupMemo.add(position);
    memo.valueOffset = static_cast<int32_t>(ctx.valueLinePosition - position);
    memo.length = static_cast<int32_t>(length);
    memo.code = code;
    memo.value = value;
    ctx.lastMemoEntry = &memo;
  }
  return code;
}

}  // namespace

int16_t readGroup(ConversionContext& ctx, GroupText& value) {
  // Current writers put comments (group 999) anywhere, even before the first
  // section; -M passes over them.
  for (;;) {
    const int16_t code = readOneGroup(ctx, value);
    if (code != 999 || !ctx.run.modern) return code;
  }
}

void skipToGroup(ConversionContext& ctx, int16_t code, std::string_view text) {
  GroupText value;
  for (;;) {
    if (readGroup(ctx, value) == code && value == text) return;
  }
}

double groupNumber(ConversionContext& ctx, const GroupText& value) {
  GroupMemo::Entry* memo = ctx.lastMemoEntry;
  if (memo == nullptr) {
    // A shared entry is only read: its number when it is known.
    const GroupMemo::Entry* shared = ctx.lastSharedEntry;
    if (shared != nullptr && shared->numberKnown) return shared->number;
    return decimalValue(value);
  }
  if (!memo->numberKnown) {
    memo->number = decimalValue(value);
    memo->numberKnown = true;
  }
  return memo->number;
}

void seekInput(ConversionContext& ctx, int32_t position) { ctx.input.seek(position); }

void rewindInput(ConversionContext& ctx) { ctx.input.seek(0); }

int32_t inputPosition(const ConversionContext& ctx) {
  return static_cast<int32_t>(ctx.input.position());
}

}  // namespace tarnovex
