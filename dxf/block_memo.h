#pragma once
// The groups of the block definitions kept in a context's memo before the
// ENTITIES section is converted in parts: the parts look block groups up in
// the memo of the run (their own holds few), and find them there from the
// first instance on instead of reading their lines again.

namespace tarnovex {

struct ConversionContext;

// Reads the groups of every indexed block from its position up to its group
// 0 "ENDBLK" into `ctx.groupMemo`, as reading them for an instance keeps
// them, until the memo is full. The context's own reader and records stay as
// they are; at the input's end, on a read error or without memory the memo
// keeps what it holds.
void keepBlockGroups(ConversionContext& ctx);

}  // namespace tarnovex
