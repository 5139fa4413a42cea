// The fast ways of reading a whole group and of scanning a closed polyline's
// vertices for the last one leave exactly what the general ways leave.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/carried_state.h"
#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/layer_table.h"
#include "dxf/line_reader.h"
#include "entities/entity_reader.h"
#include "entities/polyline_converter.h"
#include "orv/coordinates.h"
#include "tests/text_context.h"

namespace tarnovex {
namespace {

struct GroupRead {
  int16_t code = 0;
  std::string value;
  int64_t valueStart = 0;
  int64_t position = 0;
  bool bareLf = false;
  bool lineEnded = false;
  std::optional<ErrorCode> failure;
  int64_t failureLine = 0;

  bool operator==(const GroupRead&) const = default;
};

// Reads every group of `bytes` with readGroupLines, or with readCodeLine and
// readLine, until the input fails.
std::vector<GroupRead> readAllGroups(const std::string& bytes, bool lfEndsLine, bool whole) {
  MemorySource source(bytes);
  LineReader reader;
  reader.attach(&source);
  std::vector<GroupRead> reads;
  for (;;) {
    GroupRead r;
    GroupText value;
    try {
      if (whole) {
        r.code = reader.readGroupLines(value, lfEndsLine, r.valueStart);
      } else {
        r.code = reader.readCodeLine(value, lfEndsLine);
        r.valueStart = reader.position();
        reader.readLine(value, lfEndsLine);
      }
    } catch (const ConversionError& error) {
      // A group cut short has no code.
      r = GroupRead{};
      r.failure = error.report().code;
      r.failureLine = error.report().position;
      r.position = reader.position();
      reads.push_back(r);
      return reads;
    }
    r.value = std::string(value.view());
    r.position = reader.position();
    r.bareLf = reader.sawBareLf();
    r.lineEnded = reader.anyLineEnded();
    reads.push_back(r);
  }
}

// Groups of every shape, one after another over several pages, so that
// groups also stand across the ends of pages and of the input.
TEST(FastReads, WholeGroupsReadAsCodeLineThenValueLine) {
  using namespace std::string_literals;
  const std::string codes[] = {"  0", " 10", "100", "999", "  8", "-1", "1 0", "8a", "", "  ",
                               " 1000", "\t8", "12\r3", "0", "  -5"};
  const std::string values[] = {
      "", "0", "0.0", "-1234.5678", "LINE", "VERTEX", "AcDbEntity", "abcdefgh", "abcdefghi",
      "abcdefghijklmnop", " 12 34 ", "a\tb", "1e5\r", "12\r3", "ab\r \n", "\n", "x\ny",
      std::string(46, 'a'), std::string(47, 'a'), std::string(48, 'a'), std::string(60, 'b'),
      "ab\0cd"s, "\0"s, std::string(38, 'e') + "\r"};
  std::mt19937 random(21);
  for (const bool lfEndsLine : {false, true}) {
    for (int round = 0; round < 8; ++round) {
      std::string bytes;
      while (bytes.size() < 3 * 32768 + static_cast<size_t>(round) * 7) {
        bytes += codes[random() % std::size(codes)] + (random() % 4 == 0 ? "\n" : "\r\n");
        bytes += values[random() % std::size(values)] + (random() % 4 == 0 ? "\n" : "\r\n");
      }
      bytes.resize(bytes.size() - random() % 3);
      SCOPED_TRACE(testing::Message() << "round " << round << (lfEndsLine ? ", LF ends lines" : ""));
      const std::vector<GroupRead> whole = readAllGroups(bytes, lfEndsLine, true);
      const std::vector<GroupRead> apart = readAllGroups(bytes, lfEndsLine, false);
      ASSERT_EQ(whole.size(), apart.size());
      for (size_t i = 0; i < whole.size(); ++i) {
        ASSERT_TRUE(whole[i] == apart[i])
            << "group " << i << ": " << whole[i].code << " \"" << whole[i].value << "\" at "
            << whole[i].valueStart << "/" << whole[i].position << " " << whole[i].bareLf
            << (whole[i].failure ? " failed" : "") << ", apart " << apart[i].code << " \""
            << apart[i].value << "\" at " << apart[i].valueStart << "/" << apart[i].position
            << " " << apart[i].bareLf << (apart[i].failure ? " failed" : "");
      }
    }
  }
}

// The values the vertex groups are given: signed zeros, infinities, NaN,
// denormals, values beyond a float, texts that are no number.
const char* const kNumbers[] = {"0",        "-0",       "0.0",      "-0.0",   "1.5",
                                "-2.25",    "1e400",    "-1e400",   "4.9e-324", "1e-310",
                                "nan",      "inf",      "3.5e38",   "-3.5e38", "123456789012345678",
                                "12abc",    "",         "7.",       ".5",     "99999999.99999999"};
const char* const kNames[] = {"WALLS", "0", "NOPE", "walls"};
const char* const kLineTypes[] = {"BYLAYER", "BYBLOCK", "DASHED", "CONTINUOUS", "ODD"};
const char* const kIntegers[] = {"0", "256", "3", "-2", "40000", "1", "x"};

std::vector<std::string> randomVertices(std::mt19937& random, int count) {
  const int numberCodes[] = {10, 11, 12, 13, 20, 21, 22, 23, 30, 38, 39,
                             40, 41, 42, 43, 44, 45, 50, 51};
  std::vector<std::string> lines = {"0", "VERTEX"};
  for (int v = 0; v < count; ++v) {
    const int groups = static_cast<int>(random() % 7);
    for (int g = 0; g < groups; ++g) {
      const int kind = static_cast<int>(random() % 8);
      if (kind == 0) {
        lines.insert(lines.end(), {"8", kNames[random() % std::size(kNames)]});
      } else if (kind == 1) {
        lines.insert(lines.end(), {"62", kIntegers[random() % std::size(kIntegers)]});
      } else if (kind == 2) {
        lines.insert(lines.end(), {"6", kLineTypes[random() % std::size(kLineTypes)]});
      } else if (kind == 3) {
        const char* codes[] = {"70", "71", "2", "5", "100", "999"};
        lines.insert(lines.end(), {codes[random() % std::size(codes)],
                                   kIntegers[random() % std::size(kIntegers)]});
      } else {
        lines.insert(lines.end(), {std::to_string(numberCodes[random() % std::size(numberCodes)]),
                                   kNumbers[random() % std::size(kNumbers)]});
      }
    }
    lines.insert(lines.end(), {"0", v + 1 == count ? "SEQEND" : "VERTEX"});
  }
  lines.insert(lines.end(), {"8", "WALLS", "0", "ENDSEC"});
  return lines;
}

TEST(FastReads, VertexScanLeavesWhatReadingEachVertexLeaves) {
  std::mt19937 random(17);
  for (int n = 0; n < 3000; ++n) {
    const std::vector<std::string> lines = randomVertices(random, 1 + static_cast<int>(random() % 6));
    const bool insideBlock = random() % 2 == 0;
    const float defaultWidth = random() % 2 == 0 ? 0.0f : 1.5f;
    test::LinesContext scanned(lines);
    test::LinesContext read(lines);
    for (test::LinesContext* c : {&scanned, &read}) {
      ConversionContext& ctx = *c->ctx;
      addLayer(ctx, "WALLS", 3, 2);
      addLayer(ctx, "0", 5, 1);
      ctx.transform.insideBlock = insideBlock ? 1 : 0;
      ctx.transform.insertLayerColor = 6;
      ctx.transform.insertLayerLineType = 3;
      ctx.polyline.defaultStartWidth = defaultWidth;
      ctx.polyline.defaultEndWidth = defaultWidth * 2.0f;
      ctx.entity.groupCode = readGroup(ctx, ctx.entity.groupValue);
    }
    readEntitiesUpTo(*scanned.ctx, "SEQEND", resetVertexDefaults);
    ConversionContext& ctx = *read.ctx;
    do {
      resetVertexDefaults(ctx);
      readEntityGroups(ctx);
    } while (ctx.entity.groupValue != "SEQEND");
    ASSERT_EQ(encodeCarriedState(*scanned.ctx), encodeCarriedState(ctx)) << n;
    ASSERT_EQ(scanned.ctx->groupsRead, ctx.groupsRead);
  }
}

// The vertices of randomVertices written over several pages as drawings
// write them, most code lines right-aligned in three places, some lines in
// other shapes: left-aligned, spaced or zero-led codes, spaced, long values
// or ones with control bytes. Cut short of its end when `cut` is not 0.
std::string shapedVertices(std::mt19937& random, size_t cut) {
  std::vector<std::string> lines;
  while (lines.size() < 30000) {
    const std::vector<std::string> more = randomVertices(random, 200);
    lines.insert(lines.end(), more.begin(), more.end() - 4);
    lines.back() = "VERTEX";
  }
  lines.insert(lines.end(), {"0", "SEQEND", "8", "WALLS", "0", "ENDSEC"});
  std::string text;
  for (size_t i = 0; i < lines.size(); i += 2) {
    const std::string& code = lines[i];
    const auto shape = random() % 16;
    text += shape == 0   ? code
            : shape == 1 ? code + " "
            : shape == 2 ? "  " + code + " "
            : shape == 3 ? std::string(5, '\0') + code
                         : std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code;
    text += "\r\n";
    const std::string& value = lines[i + 1];
    const auto look = random() % 24;
    text += look == 0   ? " " + value
            : look == 1 ? value + "0000000000000000"
            : look == 2 ? value + "\n"
            : look == 3 ? value + " "
            : look == 4 ? value + "\t\nx"
                        : value;
    text += "\r\n";
  }
  if (cut != 0) text.resize(text.size() - cut);
  return text;
}

struct ReadingContext {
  explicit ReadingContext(const std::string& text)
      : source(text), ctx(std::make_unique<ConversionContext>(source, sink, console)) {
    ctx->scale.unitFactor = 1.0f;
    addLayer(*ctx, "WALLS", 3, 2);
    addLayer(*ctx, "0", 5, 1);
    // The look for Ctrl-C comes at the 4096th group.
    ctx->groupsRead = 4000;
    ctx->entity.groupCode = readGroup(*ctx, ctx->entity.groupValue);
  }
  // What a reading leaves: the carried state, the groups counted and where
  // the input stands.
  std::string left() const {
    return encodeCarriedState(*ctx) + std::to_string(ctx->groupsRead) + " " +
           std::to_string(ctx->input.position()) + " " + std::to_string(ctx->codeLinePosition);
  }

  MemorySource source;
  MemorySink sink;
  test::RecordingConsole console;
  std::unique_ptr<ConversionContext> ctx;
};

// Runs `read` until it returns false; the fault that ends it, if any, as
// text, with the groups counted and where the input stands then.
template <typename Read>
std::string failureOf(const ConversionContext& ctx, Read read) {
  try {
    while (read()) {
    }
  } catch (const ConversionError& error) {
    return std::to_string(static_cast<int>(error.report().code)) + " at " +
           std::to_string(error.report().position) + ", " + std::to_string(ctx.groupsRead) +
           " groups, input at " + std::to_string(ctx.input.position());
  }
  return "";
}

// The scan and the reading of each vertex take the usual groups off the page
// and every other group the general way: what they leave is what the general
// way leaves, up to a cut-short end or Ctrl-C.
TEST(FastReads, VerticesOverPagesReadAsTheGeneralWayReadsThem) {
  std::mt19937 random(29);
  for (int round = 0; round < 7; ++round) {
    const size_t cut = round < 3 || round == 6 ? 0 : 1 + random() % 3000;
    const std::string text = shapedVertices(random, cut);
    SCOPED_TRACE(testing::Message() << "round " << round);
    ReadingContext scanned(text);
    ReadingContext general(text);
    ReadingContext vertices(text);
    // Ctrl-C: the reading ends at the 4096th group.
    const bool interrupted = round == 6;
    for (ReadingContext* c : {&scanned, &general, &vertices}) c->console.stopRequested = interrupted;
    const std::string scanFault = failureOf(*scanned.ctx, [&] {
      readEntitiesUpTo(*scanned.ctx, "SEQEND", resetVertexDefaults);
      return false;
    });
    LayerMemo memo;
    size_t count = 0;
    std::string generalFault;
    const std::string vertexFault = failureOf(*vertices.ctx, [&] {
      resetVertexDefaults(*general.ctx);
      int16_t expected = 0;
      generalFault = failureOf(*general.ctx, [&] {
        expected = readEntityGroups(*general.ctx);
        return false;
      });
      resetVertexDefaults(*vertices.ctx);
      const int16_t result = readVertexGroups(*vertices.ctx, memo);
      EXPECT_EQ(result, expected) << "vertex " << count;
      EXPECT_EQ(vertices.left(), general.left()) << "vertex " << count;
      ++count;
      return general.ctx->entity.groupValue != "SEQEND" && generalFault.empty() &&
             !testing::Test::HasFailure();
    });
    ASSERT_FALSE(testing::Test::HasFailure());
    EXPECT_EQ(vertexFault, generalFault);
    EXPECT_EQ(scanFault, generalFault);
    EXPECT_EQ(cut == 0 && !interrupted, generalFault.empty());
    if (generalFault.empty()) {
      EXPECT_EQ(scanned.left(), general.left());
    }
  }
}

// Inside block instances the entity reader hands out the groups the memo
// holds where it looks first without the group reader's other work: what it
// leaves, entity by entity, is what the general way leaves (a work budget
// that no group reaches sends every group that way), up to Ctrl-C at the
// 4096th group. The groups are those of shapedVertices, kept in the memo by
// a first instance.
TEST(FastReads, BlockInstanceGroupsFromTheMemoAsReadOneByOne) {
  std::mt19937 random(31);
  for (int round = 0; round < 4; ++round) {
    const std::string text = shapedVertices(random, 0);
    SCOPED_TRACE(testing::Message() << "round " << round);
    ReadingContext fast(text);
    ReadingContext general(text);
    general.ctx->run.groupBudget = INT64_MAX / 2;
    const bool interrupted = round == 3;
    for (ReadingContext* c : {&fast, &general}) {
      ConversionContext& ctx = *c->ctx;
      ctx.nesting.depth = 1;
      ctx.input.seek(0);
      for (int pass = 0; pass < 2; ++pass) {
        ctx.groupsRead = 4000 + round * 30;
        ctx.entity.groupCode = readGroup(ctx, ctx.entity.groupValue);
        if (pass == 1) break;
        do {
          resetVertexDefaults(ctx);
          readEntityGroups(ctx);
        } while (!ctx.entity.groupValue.view().starts_with("SEQEND"));
        ctx.input.seek(0);
      }
      c->console.stopRequested = interrupted;
    }
    size_t count = 0;
    std::string generalFault;
    const std::string fastFault = failureOf(*fast.ctx, [&] {
      int16_t expected = 0;
      generalFault = failureOf(*general.ctx, [&] {
        resetVertexDefaults(*general.ctx);
        expected = readEntityGroups(*general.ctx);
        return false;
      });
      resetVertexDefaults(*fast.ctx);
      const int16_t result = readEntityGroups(*fast.ctx);
      EXPECT_EQ(result, expected) << "entity " << count;
      // (The budget apart, which is carried too.)
      general.ctx->run.groupBudget = 0;
      EXPECT_EQ(fast.left(), general.left()) << "entity " << count;
      general.ctx->run.groupBudget = INT64_MAX / 2;
      ++count;
      return !general.ctx->entity.groupValue.view().starts_with("SEQEND") &&
             generalFault.empty() && !testing::Test::HasFailure();
    });
    ASSERT_FALSE(testing::Test::HasFailure());
    EXPECT_EQ(fastFault, generalFault);
    EXPECT_EQ(interrupted, !generalFault.empty());
    if (!interrupted) {
      EXPECT_GT(count, 100u);
    }
  }
}

// Where the input stands after reading groups: position, count and facts.
struct ReadState {
  int64_t position = 0;
  int64_t groups = 0;
  bool lineEnded = false;
  bool bareLf = false;
  bool operator==(const ReadState&) const = default;
};

ReadState stateOf(const ConversionContext& ctx) {
  return {ctx.input.position(), ctx.groupsRead, ctx.input.anyLineEnded(), ctx.input.sawBareLf()};
}

// Passing over the handle, owner and subclass marker groups leaves what
// reading them one by one leaves, after as many of them as it passed over;
// inside block instances those the memo finds, outside them those of the
// usual shape off the page's bytes.
TEST(FastReads, UnreadGroupsPassedOverAsReadOneByOne) {
  using namespace std::string_literals;
  const std::string codes[] = {"  5", "330", "100", "100", "  5", "  8", "  0", " 10", "5",
                               "  5 ", "1005", "33", " 100", "3 30"};
  const std::string values[] = {
      "1F", "AcDbEntity", "AcDbSymbolTableRecord", "", "a b", "a\tb", std::string(28, 'x'),
      std::string(29, 'x'), std::string(31, 'x'), std::string(40, 'y'), "x\ry", "0", "\r",
      "ab\0c"s};
  std::mt19937 random(29);
  int64_t passedOffPages = 0;
  int64_t passedKept = 0;
  for (const bool lfEndsLine : {false, true}) {
    for (int round = 0; round < 4; ++round) {
      std::string bytes;
      std::vector<int64_t> starts;
      while (bytes.size() < 2 * 32768 + static_cast<size_t>(round) * 11) {
        starts.push_back(static_cast<int64_t>(bytes.size()));
        bytes += codes[random() % std::size(codes)] + (random() % 3 == 0 ? "\n" : "\r\n");
        bytes += values[random() % std::size(values)] + (random() % 3 == 0 ? "\n" : "\r\n");
      }
      for (int n = 0; n < 400; ++n) {
        // From the group after `before`, read first (so that its page is
        // the one read last, as in a conversion).
        const int64_t before = starts[random() % (starts.size() - 1)];
        SCOPED_TRACE(testing::Message() << "round " << round << " after " << before
                                        << (lfEndsLine ? ", LF ends lines" : ""));
        std::vector<ReadState> states;
        {
          auto read = test::contextOn(bytes);
          ConversionContext& one = read->ctx;
          one.run.modern = lfEndsLine;
          one.input.seek(before);
          GroupText value;
          try {
            readGroup(one, value);
            states.push_back(stateOf(one));
            for (;;) {
              const int16_t code = readGroup(one, value);
              if (code != 5 && code != 330 && code != 100) break;
              states.push_back(stateOf(one));
            }
          } catch (const ConversionError&) {
          }
        }
        if (states.empty()) continue;
        for (const bool kept : {false, true}) {
          auto passing = test::contextOn(bytes);
          ConversionContext& ctx = passing->ctx;
          ctx.run.modern = lfEndsLine;
          GroupText value;
          if (kept) {
            // A block instance read before keeps its groups.
            ctx.nesting.depth = 1;
            ctx.input.seek(before);
            try {
              for (int g = 0; g < 40; ++g) readGroup(ctx, value);
            } catch (const ConversionError&) {
            }
            ctx.groupsRead = 0;
          }
          ctx.input.seek(before);
          readGroup(ctx, value);
          passOverUnreadGroups(ctx);
          const ReadState after = stateOf(ctx);
          ASSERT_LT(static_cast<size_t>(after.groups - 1), states.size()) << kept;
          ReadState expected = states[static_cast<size_t>(after.groups - 1)];
          if (kept) {
            // The facts are those of the reading that kept the groups.
            expected.lineEnded = after.lineEnded;
            expected.bareLf = after.bareLf;
          }
          ASSERT_EQ(after, expected) << kept << ": " << after.groups - 1 << " of "
                                     << states.size() - 1;
          (kept ? passedKept : passedOffPages) += after.groups - 1;
        }
      }
    }
  }
  EXPECT_GT(passedOffPages, 100);
  EXPECT_GT(passedKept, 100);
}

TEST(FastReads, UnreadGroupsOfCurrentWritersArePassedOver) {
  for (const std::string end : {"\n", "\r\n"}) {
    const std::string text = "  5" + end + "1F" + end + "330" + end + "2" + end + "100" + end +
                             "AcDbEntity" + end + "  8" + end + "0" + end +
                             std::string(64, ' ') + end;
    auto run = test::contextOn("  0" + end + "LINE" + end + text);
    run->ctx.run.modern = true;
    GroupText value;
    EXPECT_EQ(readGroup(run->ctx, value), 0);
    passOverUnreadGroups(run->ctx);
    EXPECT_EQ(run->ctx.groupsRead, 4);
    EXPECT_EQ(readGroup(run->ctx, value), 8);
  }
}

// Rounding half away from zero without a branch on the sign gives what the
// two sums give, at signed zeros, NaN, infinities, denormals, huge values
// and halves.
TEST(FastReads, CoordinatesRoundAsWithTheSignTested) {
  const auto plain = [](double v) {
    return v > 0 ? truncateToInt16(v + 0.5) : truncateToInt16(v - 0.5);
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double denormal = std::numeric_limits<double>::denorm_min();
  std::vector<double> values = {0.0, -0.0, denormal, -denormal, nan, -nan, inf, -inf,
                                0.5, -0.5, 0.49999999999999994, -0.49999999999999994, 1.5,
                                -1.5, 2.5, -2.5, 12499.5, -12499.5, 32766.5, -32766.5, 32767.0,
                                -32767.0, 32767.5, -32768.5, 1e300, -1e300, 4503599627370495.5,
                                -4503599627370495.5, 9007199254740993.0,
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max()};
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> spread(-40000.0, 40000.0);
  for (int n = 0; n < 100000; ++n) {
    const double v = spread(random);
    values.push_back(v);
    values.push_back(std::floor(v) + 0.5);
  }
  for (const double v : values) {
    ASSERT_EQ(roundCoordinate(v), plain(v)) << v;
    const float f = static_cast<float>(v);
    if (std::fabs(f) <= 2 * kCoordinateLimit) {
      ASSERT_EQ(roundInCoordinateRange(f), plain(f)) << f;
    }
  }
}

}  // namespace
}  // namespace tarnovex
