#include "dxf/block_memo.h"

#include <new>

#include "app/conversion_context.h"
#include "dxf/group_values.h"
#include "dxf/line_reader.h"

namespace tarnovex {

void keepBlockGroups(ConversionContext& ctx) {
  const NamedList<BlockRecord>& blocks = ctx.names.lists().blocks;
  if (blocks.size() == 0) return;
  GroupMemo& memo = ctx.groupMemo;
  // A reader of its own: the facts the context's reader gathers for a
  // diagnostic are those of the conversion's reading only.
  LineReader reader;
  reader.attach(ctx.source);
  reader.limitPages(2);
  const bool lfEndsLine = ctx.run.modern;
  GroupText value;
  try {
    for (size_t i = 0; i < blocks.size() && !memo.full(); ++i) {
      reader.seek(blocks.at(i).position);
      while (!memo.full()) {
        const int64_t position = reader.position();
        int64_t valueStart = 0;
        const int16_t code = reader.readGroupLines(value, lfEndsLine, valueStart);
        const int64_t length = reader.position() - position;
        if (length > INT32_MAX) break;
        GroupMemo::Entry& entry = memo.add(position);
        entry.valueOffset = static_cast<int32_t>(valueStart - position);
        entry.length = static_cast<int32_t>(length);
        entry.code = code;
        entry.value = value;
        // Readers on other threads only read the entry: its number is known
        // beforehand, the decimal value its text has for whoever asks.
        entry.number = decimalValue(value);
        entry.numberKnown = true;
        if (code == 0 && value == "ENDBLK") break;
      }
    }
  } catch (const ConversionError&) {
    // The input ended or could not be read: the conversion meets that itself.
  } catch (const std::bad_alloc&) {
    // The memo stays as it was before the group that wanted the memory.
  }
}

}  // namespace tarnovex
