#pragma once
// The group reader's body, inline for the loops that read an entity's groups
// (dxf/group_reader.h says what each function does).

#include <cstdint>

#include "app/conversion_context.h"
#include "dxf/group_text.h"
#include "dxf/group_values.h"

namespace tarnovex {

// What is done at some groups only: the counter of -T, the work budget and,
// every 4096 groups, a look for Ctrl-C. Kept out of the way of the reading.
void watchGroup(ConversionContext& ctx);

// A kept group, handed out as the line reader would read it.
inline int16_t handOut(ConversionContext& ctx, const GroupMemo::Entry& memo, int64_t position,
                       GroupText& value) {
  value = memo.value;
  ctx.codeLinePosition = position;
  ctx.valueLinePosition = position + memo.valueOffset;
  ctx.input.seek(position + memo.length);
  return memo.code;
}

[[gnu::always_inline]] inline int16_t readOneGroup(ConversionContext& ctx, GroupText& value) {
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
    // The run's memo first: a group found there is never kept in the
    // context's own, which keeps only the groups that memo lacks.
    if (ctx.sharedMemo != nullptr) {
      if (const GroupMemo::Entry* memo = ctx.sharedMemo->peek(position, ctx.sharedMemoCursor)) {
        ctx.lastSharedEntry = memo;
        return handOut(ctx, *memo, position, value);
      }
    }
    if (GroupMemo::Entry* memo = ctx.groupMemo.find(position)) {
      ctx.lastMemoEntry = memo;
      return handOut(ctx, *memo, position, value);
    }
  }
  const bool lfEndsLine = ctx.run.modern;
  ctx.codeLinePosition = position;
  int64_t valueStart = 0;
  const int16_t code = ctx.input.readGroupLines(value, lfEndsLine, valueStart);
  ctx.valueLinePosition = valueStart;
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

// readGroup, inline.
[[gnu::always_inline]] inline int16_t readGroupInline(ConversionContext& ctx, GroupText& value) {
  // Current writers put comments (group 999) anywhere, even before the first
  // section; -M passes over them.
  for (;;) {
    const int16_t code = readOneGroup(ctx, value);
    if (code != 999 || !ctx.run.modern) return code;
  }
}

// groupNumber, inline.
[[gnu::always_inline]] inline double groupNumberInline(ConversionContext& ctx,
                                                     const GroupText& value) {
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

}  // namespace tarnovex
