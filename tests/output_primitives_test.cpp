// The five output primitives: their bytes, and when a short write ends the
// conversion with OutputWriteFailed.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/conversion_context.h"
#include "orv/output_primitives.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

using namespace std::string_literals;

// Two tables of cases drive the functions that write words, bytes, text, lines and the end mark.
// Each case keeps its writes in a function that runs on a fresh context from contextOn, so no
// bytes carry over between cases, and what the sink then holds is compared with the expected
// string. The first test sets no limit on the output; the second gives it a few bytes of room and
// also checks the reported failure.
TEST(OutputPrimitives, Bytes) {
  struct Case {
    const char* what;
    std::function<void(ConversionContext&)> write;
    std::string bytes;
  };
  // Words go out low byte first: 258 is 0x0102 and gives 02 01. A byte keeps the low eight bits,
  // so 300 (0x12C) gives 2C. Expected strings with a zero byte need the s suffix, since a plain
  // literal would end at that zero.
  const Case cases[] = {
      {"word 258", [](ConversionContext& c) { writeWord(c, 258); }, "\x02\x01"},
      {"word -2", [](ConversionContext& c) { writeWord(c, -2); }, "\xFE\xFF"},
      {"word 16384", [](ConversionContext& c) { writeWord(c, 16384); }, "\x00\x40"s},
      {"word -1", [](ConversionContext& c) { writeWord(c, -1); }, "\xFF\xFF"},
      {"word -32768", [](ConversionContext& c) { writeWord(c, -32768); }, "\x00\x80"s},
      {"byte 26", [](ConversionContext& c) { writeByte(c, 26); }, "\x1A"},
      {"byte 128", [](ConversionContext& c) { writeByte(c, 128); }, "\x80"},
      {"byte 300", [](ConversionContext& c) { writeByte(c, 300); }, "\x2C"},
      {"byte -1", [](ConversionContext& c) { writeByte(c, -1); }, "\xFF"},
      {"text", [](ConversionContext& c) { writeText(c, "1,2"); }, "1,2"},
      {"line", [](ConversionContext& c) { writeLine(c, "0,0"); }, "\x30\x2C\x30\x0D\x0A"},
      {"end mark",
       [](ConversionContext& c) {
         // The words give 05 00 0D 04; the end mark then turns the last byte, 04, into 06 and adds
         // none.
         writeWord(c, 5);
         writeWord(c, 0x040D);
         writeEndMark(c);
       },
       "\x05\x00\x0D\x06"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = contextOn("");
    c.write(run->ctx);
    EXPECT_EQ(run->sink.bytes(), c.bytes);
  }
}

TEST(OutputPrimitives, ShortWritesEndTheConversion) {
  struct Case {
    const char* what;
    size_t room;  // bytes the output takes before it fails
    std::function<void(ConversionContext&)> write;
    bool fails;
    std::string bytes;
  };
  const Case cases[] = {
      {"byte", 0, [](ConversionContext& c) { writeByte(c, 1); }, true, ""},
      {"word, one byte taken", 1, [](ConversionContext& c) { writeWord(c, 258); }, true, "\x02"},
      {"word", 2, [](ConversionContext& c) { writeWord(c, 258); }, false, "\x02\x01"},
      {"text, nothing taken", 0, [](ConversionContext& c) { writeText(c, "abc"); }, true, ""},
      // A text that is partly taken is not a failure; the next write reports it.
      {"text, partly taken", 2, [](ConversionContext& c) { writeText(c, "abc"); }, false, "ab"},
      {"then a byte", 2,
       [](ConversionContext& c) {
         // The text fills both bytes and loses its c without a failure; the byte 44 then finds no
         // room and fails.
         writeText(c, "abc");
         writeByte(c, 44);
       },
       true, "ab"},
      {"line end, one byte taken", 4, [](ConversionContext& c) { writeLine(c, "abc"); }, true,
       "abc\r"},
      // The end mark replaces a byte: a full output still takes it.
      {"end mark", 2,
       [](ConversionContext& c) {
         writeWord(c, 0x040D);
         writeEndMark(c);
       },
       false, "\x0D\x06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = contextOn("", c.room);
    const auto failure = fatalReport([&] { c.write(run->ctx); });
    EXPECT_EQ(failure.has_value(), c.fails);
    if (failure) {
      EXPECT_EQ(failure->code, ErrorCode::OutputWriteFailed);
      EXPECT_EQ(run->ctx.run.errorCode, ErrorCode::OutputWriteFailed);
      EXPECT_EQ(failure->cause, "cannot write the ORV file: write error");
    }
    // Checked after a failure too: word 258 with room for one byte leaves 02 in the sink.
    EXPECT_EQ(run->sink.bytes(), c.bytes);
  }
}

}  // namespace
}  // namespace tarnovex::test
