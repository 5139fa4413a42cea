/*
 * Reads groups for the conversion and keeps one running count of them, whether a group comes from
 * its lines, from a memo or is passed over. That count drives the work budget and the look for an
 * interrupt. Inside block instances, kept groups spare a second reading of their lines.
 */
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
  // The group is counted before this test, so a budget of 1000 lets 1000 groups through and stops
  // at the next.
  if (ctx.run.groupBudget > 0 && ctx.groupsRead > ctx.run.groupBudget) {
    fatal(ctx, ErrorCode::UserAbort, "the work budget of the conversion is used up");
  }
  if ((ctx.groupsRead & 4095) == 0 && ctx.console->interrupted()) {
    fatal(ctx, ErrorCode::UserAbort, "the conversion was interrupted");
  }
}

int16_t readGroup(ConversionContext& ctx, GroupText& value) { return readGroupInline(ctx, value); }

namespace {

bool unreadEntityGroup(int16_t code) { return code == 5 || code == 330 || code == 100; }

// Counts a group passed over as readOneGroup counts one it reads.
void countGroup(ConversionContext& ctx) {
  ++ctx.groupsRead;
  if (ctx.run.traceFlag || ctx.run.groupBudget > 0 || (ctx.groupsRead & 4095) == 0) {
    watchGroup(ctx);
  }
}

}  // namespace

void passOverUnreadGroups(ConversionContext& ctx) {
  if (ctx.nesting.depth == 0) {
    const int64_t passed = ctx.input.passOverUnreadGroups(ctx.run.modern);
    // Counted one at a time, so that neither the budget's limit nor a multiple of 4096 is stepped
    // over.
    for (int64_t i = 0; i < passed; ++i) countGroup(ctx);
    return;
  }
  // Inside block instances a group not kept is read and kept as usual.
  int64_t position = ctx.input.position();
  for (;;) {
    const GroupMemo::Entry* memo = nullptr;
    if (ctx.sharedMemo != nullptr) memo = ctx.sharedMemo->peek(position, ctx.sharedMemoCursor);
    if (memo == nullptr) memo = ctx.groupMemo.find(position);
    if (memo == nullptr || !unreadEntityGroup(memo->code)) break;
    countGroup(ctx);
    // The kept length covers both lines: from position 500 a length of 12 leads to 512, the next
    // group's code line.
    position += memo->length;
    ctx.input.seek(position);
  }
}

void skipToGroup(ConversionContext& ctx, int16_t code, std::string_view text) {
  GroupText value;
  for (;;) {
    if (readGroup(ctx, value) == code && value == text) return;
  }
}

// Inside a block instance the number can come from the memo entry of the last read instead of the
// text, so ask for it before reading on.
double groupNumber(ConversionContext& ctx, const GroupText& value) {
  return groupNumberInline(ctx, value);
}

void seekInput(ConversionContext& ctx, int32_t position) { ctx.input.seek(position); }

void rewindInput(ConversionContext& ctx) { ctx.input.seek(0); }

int32_t inputPosition(const ConversionContext& ctx) {
  return static_cast<int32_t>(ctx.input.position());
}

}  // namespace tarnovex
