// The groups of the block definitions kept for the parts of a conversion:
// each entry is what reading the block for an instance keeps, its number the
// decimal value of its text; reading stops at the input's end and when the
// memo is full.

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "app/conversion_context.h"
#include "dxf/block_index.h"
#include "dxf/block_memo.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// Lines joined with `lineEnd`, codes right-aligned as older programs write them.
std::string joined(const std::vector<std::string>& lines, const std::string& lineEnd) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    text += (i % 2 == 0 ? std::string(line.size() < 3 ? 3 - line.size() : 0, ' ') : "") + line;
    text += lineEnd;
  }
  return text;
}

struct Reading {
  explicit Reading(const std::string& text, bool modern) : source(text) {
    ctx = std::make_unique<ConversionContext>(source, sink, console, ConversionContext::Compact{});
    ctx->run.modern = modern;
  }
  MemorySource source;
  MemorySink sink;
  RecordingConsole console;
  std::unique_ptr<ConversionContext> ctx;
};

TEST(BlockMemo, KeepsWhatReadingABlockForAnInstanceKeeps) {
  // The body of a BLOCKS section: two blocks, a group between them that no
  // instance reads, numbers of several shapes.
  const std::vector<std::string> body = {
      "0", "BLOCK", "5", "2A", "100", "AcDbEntity", "8", "0", "2", "DOOR", "70", "0",
      "10", "1.5", "20", "-2E3", "30", "0.0",
      "0", "LINE", "8", "WALLS", "10", "-0", "20", ".25", "11", "123456789.987654321", "21", "7",
      "0", "ENDBLK", "5", "1F",
      "0", "BLOCK", "8", "0", "2", "GATE", "10", "0", "20", "0", "30", "0",
      "0", "POINT", "8", "0", "10", "1e400", "20", "nan",
      "0", "ENDBLK",
      "0", "ENDSEC", "0", "EOF"};
  for (const bool modern : {false, true}) {
    SCOPED_TRACE(modern ? "LF, -M" : "CR LF");
    const std::string text = joined(body, modern ? "\n" : "\r\n");
    Reading indexed(text, modern);
    ASSERT_EQ(readBlocksSection(*indexed.ctx), 1);
    ASSERT_EQ(indexed.ctx->names.blocks.size(), 2u);
    Reading kept(text, modern);
    kept.ctx->names.readFrom = &indexed.ctx->names;
    keepBlockGroups(*kept.ctx);

    // An instance's reading of each block keeps its groups in its own memo.
    Reading instance(text, modern);
    instance.ctx->nesting.depth = 1;
    size_t groups = 0;
    for (size_t i = 0; i < 2; ++i) {
      instance.ctx->input.seek(indexed.ctx->names.blocks.at(i).position);
      GroupText value;
      for (;;) {
        const int64_t position = instance.ctx->input.position();
        const int16_t code = readGroup(*instance.ctx, value);
        const GroupMemo::Entry* read = instance.ctx->lastMemoEntry;
        ASSERT_NE(read, nullptr);
        const GroupMemo::Entry* found = kept.ctx->groupMemo.find(position);
        ASSERT_NE(found, nullptr) << "group at " << position;
        EXPECT_EQ(found->code, read->code);
        EXPECT_EQ(found->value.view(), read->value.view());
        EXPECT_EQ(found->valueOffset, read->valueOffset);
        EXPECT_EQ(found->length, read->length);
        EXPECT_TRUE(found->numberKnown);
        EXPECT_EQ(std::bit_cast<uint64_t>(found->number),
                  std::bit_cast<uint64_t>(decimalValue(read->value)));
        ++groups;
        if (code == 0 && value == "ENDBLK") break;
      }
    }
    EXPECT_EQ(groups, 25u);
    // The handle after the first ENDBLK is read by no instance.
    const int64_t handle = static_cast<int64_t>(text.find(modern ? "\n  5\n1F" : "\r\n  5\r\n1F")) +
                           (modern ? 1 : 2);
    EXPECT_EQ(kept.ctx->groupMemo.find(handle), nullptr);
    // The context's own reader has not moved.
    EXPECT_EQ(kept.ctx->input.position(), 0);
  }
}

TEST(BlockMemo, StopsAtTheInputsEndAndWhenTheMemoIsFull) {
  // A block cut short inside a group: the groups before the cut are kept.
  {
    const std::string text = joined({"0", "BLOCK", "2", "CUT", "10", "1"}, "\r\n") + " 20\r\n";
    Reading kept(text, false);
    const auto start = static_cast<int32_t>(text.find("  2\r\n"));
    ASSERT_TRUE(kept.ctx->names.blocks.append(BlockRecord{"CUT", start}));
    keepBlockGroups(*kept.ctx);
    EXPECT_NE(kept.ctx->groupMemo.find(start), nullptr);
    EXPECT_NE(kept.ctx->groupMemo.find(static_cast<int64_t>(text.find(" 10"))), nullptr);
    EXPECT_EQ(kept.ctx->groupMemo.find(static_cast<int64_t>(text.find(" 20"))), nullptr);
  }
  // A block of more groups than the memo of a part's context holds (256):
  // the first ones are kept, no later one takes their place.
  {
    std::vector<std::string> lines = {"0", "BLOCK", "2", "MANY"};
    for (int i = 0; i < 700; ++i) {
      lines.insert(lines.end(), {"0", "POINT", "10", std::to_string(i)});
    }
    lines.insert(lines.end(), {"0", "ENDBLK", "0", "ENDSEC", "0", "EOF"});
    const std::string text = joined(lines, "\r\n");
    Reading kept(text, false);
    const auto start = static_cast<int32_t>(text.find("  2\r\n"));
    ASSERT_TRUE(kept.ctx->names.blocks.append(BlockRecord{"MANY", start}));
    keepBlockGroups(*kept.ctx);
    EXPECT_TRUE(kept.ctx->groupMemo.full());
    Reading instance(text, false);
    instance.ctx->input.seek(start);
    GroupText value;
    for (int group = 0; group < 1100; ++group) {
      const int64_t position = instance.ctx->input.position();
      readGroup(*instance.ctx, value);
      EXPECT_EQ(kept.ctx->groupMemo.find(position) != nullptr, group < 256) << "group " << group;
    }
  }
}

}  // namespace
}  // namespace tarnovex::test
