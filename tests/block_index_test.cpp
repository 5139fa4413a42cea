// The BLOCKS section reader and the block index.

#include <gtest/gtest.h>

#include "dxf/block_index.h"
#include "dxf/group_reader.h"
#include "tests/conversion_fixture.h"
#include "tests/text_context.h"

namespace tarnovex::test {
namespace {

// The body of a BLOCKS section (after its group 2 "BLOCKS"), as the reader
// is entered.
const std::vector<std::string> kTwoBlocks = {
    "0", "BLOCK", "8", "0", "2", "DOOR", "70", "0", "10", "1.0", "20", "2.0", "30", "0.0",
    "0", "LINE", "8", "0", "10", "0", "20", "0", "11", "5", "21", "0",
    "0", "ENDBLK",
    "5", "1F", "8", "0",  // handle and layer of the ENDBLK: passed over
    "0", "BLOCK", "8", "0", "70", "64", "10", "0", "2", "GATE", "20", "0",
    "0", "ENDBLK",
    "0", "ENDSEC",
    "0", "EOF"};

TEST(BlockIndex, IndexesEachDefinitionAtTheGroupAfterItsBlock) {
  TextContext t(kTwoBlocks);
  ConversionContext& ctx = *t.ctx;
  ASSERT_EQ(readBlocksSection(ctx), 1);
  EXPECT_EQ(ctx.run.errorCode, ErrorCode::None);
  ASSERT_EQ(ctx.names.blocks.size(), 2u);

  int32_t door = -1;
  int32_t gate = -1;
  ASSERT_EQ(findBlock(ctx, "DOOR", door), 1);
  ASSERT_EQ(findBlock(ctx, "GATE", gate), 1);  // its name group comes after 8, 70 and 10
  EXPECT_EQ(door, lineOffset(kTwoBlocks, 2));
  EXPECT_EQ(gate, lineOffset(kTwoBlocks, 34));

  // The reader stops after "ENDSEC": the next group is the EOF.
  GroupText value;
  EXPECT_EQ(readGroup(ctx, value), 0);
  EXPECT_EQ(value.view(), "EOF");

  // Seeking to a block's position reads its header's first group.
  seekInput(ctx, door);
  EXPECT_EQ(inputPosition(ctx), door);
  EXPECT_EQ(readGroup(ctx, value), 8);
  EXPECT_EQ(value.view(), "0");
}

TEST(BlockIndex, EmptySectionGivesAnEmptyIndex) {
  TextContext t({"0", "ENDSEC", "0", "EOF"});
  EXPECT_EQ(readBlocksSection(*t.ctx), 1);
  EXPECT_EQ(t.ctx->names.blocks.size(), 0u);
  int32_t position = 1234;
  EXPECT_EQ(findBlock(*t.ctx, "DOOR", position), -1);
  EXPECT_EQ(position, 1234);  // unchanged when nothing is found
}

TEST(BlockIndex, FirstOfTwoDefinitionsWithOneNameIsFound) {
  const std::vector<std::string> lines = {
      "0", "BLOCK", "2", "DOOR", "0", "ENDBLK",
      "0", "BLOCK", "2", "DOOR", "0", "ENDBLK",
      "0", "ENDSEC"};
  TextContext t(lines);
  ASSERT_EQ(readBlocksSection(*t.ctx), 1);
  EXPECT_EQ(t.ctx->names.blocks.size(), 2u);
  int32_t position = -1;
  ASSERT_EQ(findBlock(*t.ctx, "DOOR", position), 1);
  EXPECT_EQ(position, lineOffset(lines, 2));
}

TEST(BlockIndex, NamesAreComparedExactly) {
  TextContext t({"0", "BLOCK", "2", "Door", "0", "ENDBLK", "0", "ENDSEC"});
  ASSERT_EQ(readBlocksSection(*t.ctx), 1);
  int32_t position = -1;
  EXPECT_EQ(findBlock(*t.ctx, "DOOR", position), -1);
  EXPECT_EQ(findBlock(*t.ctx, "Door", position), 1);
}

TEST(BlockIndex, EntityOutsideADefinitionIsAStructureFault) {
  TextContext t({"0", "BLOCK", "2", "DOOR", "0", "ENDBLK", "0", "LINE", "8", "0", "0", "ENDSEC"});
  EXPECT_EQ(readBlocksSection(*t.ctx), -1);
  EXPECT_EQ(t.ctx->run.errorCode, ErrorCode::BadStructure);
  EXPECT_EQ(t.ctx->names.blocks.size(), 1u);
}

TEST(BlockIndex, DrawingEndingInsideADefinitionFailsToRead) {
  const ConvertedText run = convertText(dxfText(drawingLines(
      {}, {}, {"0", "BLOCK", "2", "DOOR", "0", "LINE", "8", "0", "0", "ENDSEC", "0", "EOF"})));
  EXPECT_FALSE(run.outcome.completed);
  EXPECT_EQ(run.errorCode, ErrorCode::InputReadFailed);
}

}  // namespace
}  // namespace tarnovex::test
