// Runs of usual groups read straight off the page, with CR LF and with LF
// line ends, leave exactly what reading each group the general way leaves;
// so do the entities read through such runs, with -M and without it.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/carried_state.h"
#include "app/conversion_context.h"
#include "dxf/group_reader.h"
#include "dxf/group_values.h"
#include "dxf/layer_table.h"
#include "dxf/line_reader.h"
#include "entities/entity_reader.h"
#include "entities/plane_mirror.h"
#include "orv/drawing_origin.h"
#include "tests/text_context.h"

namespace tarnovex {
namespace {

using namespace std::string_literals;

struct GroupSeen {
  int16_t code = 0;
  std::string value;
  // Where the input stands after the group.
  int64_t codeStart = 0, valueStart = 0, position = 0;
  bool bareLf = false;
  bool lineEnded = false;
  bool failed = false;

  bool operator==(const GroupSeen&) const = default;
};

// How the groups are read: each the general way (readGroupLines), or in
// runs (readUsualGroups), or in runs passing over the handle, owner and
// subclass markers.
enum class Reading { General, Runs, RunsPassing };

// One step of a reading: a group read the general way, or a run of `count`
// groups, with those handed on in `taken`; `last` is where the input stands
// after the step (for a group, the group itself).
struct Step {
  bool run = false;
  int64_t count = 1;
  std::vector<std::pair<int16_t, std::string>> taken;
  GroupSeen last;
};

// Reads every group of `bytes` as `reading` says, a run taking at most a few
// groups and stopping now and then at a group its taker refuses; the steps
// in their order, the last one a failure at the end.
std::vector<Step> readGroups(const std::string& bytes, bool lfEndsLine, Reading reading,
                             std::mt19937& random) {
  MemorySource source(bytes);
  LineReader reader;
  reader.attach(&source);
  std::vector<Step> steps;
  const auto facts = [&](GroupSeen& g) {
    g.position = reader.position();
    g.bareLf = reader.sawBareLf();
    g.lineEnded = reader.anyLineEnded();
  };
  for (;;) {
    GroupText value;
    Step step;
    try {
      if (reading != Reading::General) {
        const int64_t limit = 1 + static_cast<int64_t>(random() % 9);
        const size_t refuse = random() % 12;
        const auto take = [&](int16_t code, const GroupText& text) {
          step.taken.emplace_back(code, std::string(text.view()));
          return step.taken.size() != refuse;
        };
        int64_t& codeStart = step.last.codeStart;
        int64_t& valueStart = step.last.valueStart;
        const bool passing = reading == Reading::RunsPassing;
        step.count =
            !lfEndsLine && !passing ? reader.readUsualGroups(value, limit, codeStart, valueStart, take)
            : !lfEndsLine ? reader.readUsualGroups<false, true>(value, limit, codeStart, valueStart, take)
            : !passing    ? reader.readUsualGroups<true>(value, limit, codeStart, valueStart, take)
                          : reader.readUsualGroups<true, true>(value, limit, codeStart, valueStart, take);
        if (step.count != 0) {
          step.run = true;
          facts(step.last);
          steps.push_back(step);
          continue;
        }
        step = Step{};
      }
      GroupSeen& g = step.last;
      g.codeStart = reader.position();
      g.code = reader.readGroupLines(value, lfEndsLine, g.valueStart);
      g.value = std::string(value.view());
      facts(g);
      steps.push_back(step);
    } catch (const ConversionError&) {
      step = Step{};
      step.last.failed = true;
      facts(step.last);
      steps.push_back(step);
      return steps;
    }
  }
}

// The code lines and value lines of the awkward shapes: codes of one to
// three places and more, negative, spaced, tabbed; values of 15, 16 and 17
// bytes, with spaces, control bytes, CR alone, a zero byte.
const std::string kCodes[] = {"  0", " 10", "100", "330", "  5", "999", "  8", " 30", "-1",
                              " -5", "1 0", "8a", "", "  ", " 1000", "\t8", "12\r3", "0",
                              "10", "  10", "1005", " 0 "};
const std::string kValues[] = {"",
                               "0",
                               "0.0",
                               "-1234.5678",
                               "LINE",
                               "AcDbEntity",
                               "123456789012345",
                               "1234567890123456",
                               "12345678901234567",
                               "abcdefgh",
                               " 12 34 ",
                               "a\tb",
                               "1e5\r",
                               "12\r3",
                               "ab\r \n",
                               "\r",
                               "x\ny",
                               std::string(46, 'a'),
                               std::string(60, 'b'),
                               "ab\0cd"s,
                               "\xff\x80\x21"};
const char* const kEnds[] = {"\r\n", "\n", "\r\n", "\n", "\r", " \r\n", "\n\r\n"};

std::string awkwardGroups(std::mt19937& random, size_t size, bool usual) {
  std::string bytes;
  while (bytes.size() < size) {
    // Most groups of the usual shape, so that runs of them form.
    const bool plain = usual && random() % 4 != 0;
    bytes += kCodes[random() % (plain ? 8 : std::size(kCodes))];
    bytes += kEnds[random() % (plain ? 2 : std::size(kEnds))];
    bytes += kValues[random() % (plain ? 9 : std::size(kValues))];
    bytes += kEnds[random() % (plain ? 2 : std::size(kEnds))];
  }
  return bytes;
}

// Over several pages, so that groups stand across the ends of pages, and up
// to an end of the input that cuts a group short or none.
TEST(GroupRuns, RunsReadWhatTheGeneralWayReads) {
  std::mt19937 random(37);
  int64_t inRuns = 0;
  int64_t passed = 0;
  for (const bool lfEndsLine : {false, true}) {
    for (int round = 0; round < 12; ++round) {
      const Reading reading = round % 2 == 0 ? Reading::Runs : Reading::RunsPassing;
      const bool passing = reading == Reading::RunsPassing;
      std::string bytes = awkwardGroups(random, 3 * 32768 + static_cast<size_t>(round) * 5,
                                        round % 3 != 2);
      bytes.resize(bytes.size() - random() % 4);
      SCOPED_TRACE(testing::Message() << "round " << round << (lfEndsLine ? ", LF ends lines" : "")
                                      << (passing ? ", passing" : ""));
      std::mt19937 runRandom(static_cast<unsigned>(round));
      const std::vector<Step> runs = readGroups(bytes, lfEndsLine, reading, runRandom);
      std::vector<GroupSeen> general;
      for (const Step& step : readGroups(bytes, lfEndsLine, Reading::General, runRandom)) {
        general.push_back(step.last);
      }
      size_t at = 0;
      for (const Step& step : runs) {
        ASSERT_LE(at + static_cast<size_t>(step.count), general.size());
        if (step.run) {
          // A run: the groups it handed on, and where it left the input.
          std::vector<std::pair<int16_t, std::string>> expected;
          for (int64_t k = 0; k < step.count; ++k) {
            const GroupSeen& g = general[at + static_cast<size_t>(k)];
            if (passing && (g.code == 5 || g.code == 330 || g.code == 100)) {
              ++passed;
              continue;
            }
            expected.emplace_back(g.code, g.value);
          }
          ASSERT_EQ(step.taken, expected) << "groups from " << at;
          GroupSeen left = general[at + static_cast<size_t>(step.count) - 1];
          GroupSeen told = step.last;
          left.code = told.code = 0;
          left.value = told.value = "";
          ASSERT_EQ(told, left) << "after the groups from " << at << ": " << told.codeStart
                                << "/" << told.valueStart << "/" << told.position << " "
                                << told.bareLf << ", the general way " << left.codeStart << "/"
                                << left.valueStart << "/" << left.position << " " << left.bareLf;
          inRuns += step.count;
        } else {
          ASSERT_EQ(step.last, general[at]) << "group " << at << ": " << step.last.code << " \""
                                            << step.last.value << "\", the general way "
                                            << general[at].code << " \"" << general[at].value
                                            << "\"";
        }
        at += static_cast<size_t>(step.count);
      }
      EXPECT_EQ(at, general.size());
    }
  }
  EXPECT_GT(inRuns, 10000);
  EXPECT_GT(passed, 1000);
}

// A LF alone that first ends a line in a run is told as the general way
// tells it.
TEST(GroupRuns, RunsTellTheFirstLfAlone) {
  for (const char* second : {"  8\nB\r\n", "  8\r\nB\n"}) {
    const std::string bytes = "  8\r\nA\r\n"s + second + std::string(64, 'x') + "\r\n";
    MemorySource source(bytes);
    LineReader reader;
    reader.attach(&source);
    GroupText value;
    int64_t valueStart = 0;
    EXPECT_EQ(reader.readGroupLines(value, true, valueStart), 8);
    EXPECT_FALSE(reader.sawBareLf());
    int64_t codeStart = 0;
    EXPECT_EQ(reader.readUsualGroups<true>(value, 1, codeStart, valueStart,
                                           [](int16_t, const GroupText&) { return true; }),
              1);
    EXPECT_EQ(value.view(), "B");
    EXPECT_TRUE(reader.sawBareLf());
  }
}

// A run takes no LF-ended code line read before as a CR LF one: a code line
// ending in a LF alone, before a value line beginning with a zero byte, is
// no group of CR LF lines.
TEST(GroupRuns, LfCodeLinesAreNoCrLfCodeLines) {
  const std::string bytes = "  8\nA\n  8\n\0B\r\n"s + std::string(64, 'x') + "\r\n";
  MemorySource source(bytes);
  LineReader reader;
  reader.attach(&source);
  GroupText value;
  int64_t valueStart = 0;
  EXPECT_EQ(reader.readGroupLines(value, true, valueStart), 8);
  // The first group again, now off the page read.
  reader.seek(0);
  int64_t codeStart = 0;
  std::vector<int16_t> codes;
  EXPECT_EQ(reader.readUsualGroups<true>(value, 1, codeStart, valueStart, [&](int16_t code, const GroupText&) {
    codes.push_back(code);
    return true;
  }), 1);
  EXPECT_EQ(codes, std::vector<int16_t>{8});
  EXPECT_EQ(reader.position(), 6);
  EXPECT_EQ(reader.readUsualGroups(value, 5, codeStart, valueStart, [&](int16_t, const GroupText&) {
    return true;
  }), 0);
}

// Entities of -M as current writers write them: handles, owners, subclass
// markers and comments among the groups -M reads, mostly in the usual shape.
std::string modernEntities(std::mt19937& random, size_t size, bool crLf) {
  const char* const names[] = {"LINE", "CIRCLE", "ARC", "POINT", "INSERT", "SOLID", "TRACE",
                               "VERTEX", "ELLIPSE", "TEXT"};
  const int codes[] = {5,  330, 100, 100, 999, 8,  8,  62, 6,  10, 20, 30, 11, 21,  31,  12,
                       22, 32,  13,  23,  33,  38, 39, 40, 41, 42, 43, 44, 45, 50,  51,  67,
                       70, 71,  72,  73,  74,  2,  66, 1,  210, 220, 230};
  const char* const numbers[] = {"0.0",   "-0.0", "0",     "1.5",    "-2.25", "1e400", "nan",
                                 "4.9e-324", "12abc", "",   "7.",    ".5",    "3.5e38",
                                 "-1234.5678", "1", "-1", "256", "40000", "0.0000"};
  const char* const texts[] = {"WALLS", "0", "NOPE", "BYLAYER", "BYBLOCK", "DASHED", "1F",
                               "AcDbEntity", "AcDbLine", "a b", "x"};
  std::string bytes;
  const auto line = [&](const std::string& text) {
    const auto shape = random() % 40;
    bytes += shape == 0 ? text + " " : shape == 1 ? " " + text : text;
    bytes += shape == 2 ? "\r\n" : shape == 3 ? "\n" : crLf ? "\r\n" : "\n";
  };
  const auto codeLine = [&](int code) {
    std::string text = std::to_string(code);
    line(std::string(text.size() < 3 ? 3 - text.size() : 0, ' ') + text);
  };
  codeLine(0);
  line(names[random() % std::size(names)]);
  while (bytes.size() < size) {
    const int groups = static_cast<int>(random() % 14);
    for (int g = 0; g < groups; ++g) {
      const int code = codes[random() % std::size(codes)];
      codeLine(code);
      const bool text = code == 5 || code == 330 || code == 100 || code == 999 || code == 8 ||
                        code == 6 || code == 2 || code == 1;
      line(text ? texts[random() % std::size(texts)] : numbers[random() % std::size(numbers)]);
    }
    codeLine(0);
    line(names[random() % std::size(names)]);
  }
  codeLine(0);
  line("ENDSEC");
  return bytes;
}

struct ModernContext {
  ModernContext(const std::string& text, bool general, bool modern = true)
      : source(text), ctx(std::make_unique<ConversionContext>(source, sink, console)) {
    ctx->scale.unitFactor = 2.0f;
    ctx->scale.originX = 100.0;
    ctx->run.modern = modern;
    // A work budget that no group reaches sends every group the general way.
    if (general) ctx->run.groupBudget = INT64_MAX / 2;
    addLayer(*ctx, "WALLS", 3, 2);
    addLayer(*ctx, "0", 5, 1);
    ctx->groupsRead = 3000;
    ctx->entity.groupCode = readGroup(*ctx, ctx->entity.groupValue);
  }
  std::string left() const {
    return encodeCarriedState(*ctx) + std::to_string(ctx->groupsRead) + " " +
           std::to_string(ctx->input.position()) + " " + std::to_string(ctx->input.sawBareLf());
  }

  MemorySource source;
  MemorySink sink;
  test::RecordingConsole console;
  std::unique_ptr<ConversionContext> ctx;
};

// Entity by entity, with LF and CR LF lines, up to the end of the input cut
// short or Ctrl-C at the 4096th group; with -M or without it (whose lines
// end in CR LF: a LF alone, a space or a comment goes the general way).
void readEntitiesBothWays(bool modern) {
  std::mt19937 random(modern ? 41 : 43);
  for (int round = 0; round < 8; ++round) {
    std::string text = modernEntities(random, 2 * 32768, !modern || round % 2 == 0);
    const bool cut = round >= 4 && round < 7;
    if (cut) text.resize(text.size() - 1 - random() % 2000);
    const bool interrupted = round == 7;
    SCOPED_TRACE(testing::Message() << "round " << round << (modern ? " with -M" : ""));
    ModernContext run(text, false, modern);
    ModernContext general(text, true, modern);
    for (ModernContext* c : {&run, &general}) c->console.stopRequested = interrupted;
    const auto failureOf = [](ModernContext& c, int16_t& result) -> std::string {
      try {
        result = readEntityGroups(*c.ctx);
      } catch (const ConversionError& error) {
        return std::to_string(static_cast<int>(error.report().code)) + " at " +
               std::to_string(error.report().position) + ", " + std::to_string(c.ctx->groupsRead);
      }
      return "";
    };
    size_t count = 0;
    for (;;) {
      int16_t expected = 0;
      int16_t result = 0;
      const std::string generalFault = failureOf(general, expected);
      const std::string runFault = failureOf(run, result);
      ASSERT_EQ(runFault, generalFault) << "entity " << count;
      if (!generalFault.empty()) break;
      ASSERT_EQ(result, expected) << "entity " << count;
      general.ctx->run.groupBudget = 0;
      ASSERT_EQ(run.left(), general.left()) << "entity " << count;
      general.ctx->run.groupBudget = INT64_MAX / 2;
      ++count;
      if (general.ctx->entity.groupValue == "ENDSEC") break;
    }
    EXPECT_GT(count, interrupted ? 100u : 300u);
    EXPECT_EQ(general.ctx->entity.groupValue == "ENDSEC", !cut && !interrupted);
  }
}

TEST(GroupRuns, ModernEntitiesReadAsTheGeneralWayReadsThem) { readEntitiesBothWays(true); }

TEST(GroupRuns, EntitiesReadAsTheGeneralWayReadsThem) { readEntitiesBothWays(false); }


// An entity of -M is mirrored only when its extrusion points below the plane
// or it is a vertex of a mirrored polyline: what reading it leaves is what
// the mirror's steps, taken on every entity, leave, for extrusions of every
// sign, zeros, NaN, infinities and denormals.
TEST(GroupRuns, EntitiesMirroredAsWhenEveryOneIsTried) {
  const char* const kinds[] = {"LINE", "POINT", "CIRCLE", "ARC", "TRACE", "SOLID",
                               "INSERT", "POLYLINE", "LWPOLYLINE", "VERTEX", "TEXT"};
  const char* const zs[] = {"1", "0", "-0", "0.0", "-0.0", "-1", "nan", "-nan", "1e400",
                            "-1e400", "4.9e-324", "-4.9e-324", "-0.5"};
  const char* const sides[] = {"0", "-0", "1e-10", "0.5"};
  int mirrored = 0;
  for (const char* kind : kinds) {
    for (const char* z : zs) {
      for (const char* side : sides) {
        for (const bool polylineMirrored : {false, true}) {
          const std::string groups = "10\n3.5\n20\n4.5\n11\n-2.0\n21\n1.0\n39\n2.0\n40\n2.0\n"
                                     "41\n1.5\n43\n3.0\n44\n5.0\n50\n10.0\n51\n80.0\n42\n0.25\n";
          const std::string extrusion = "210\n" + std::string(side) + "\n220\n" + side + "\n230\n" + z + "\n";
          std::string commented = extrusion;
          for (size_t at = 0; (at = commented.find("2", at)) != std::string::npos; at += 3) {
            if (at == 0 || commented[at - 1] == '\n') commented.replace(at, 3, "999");
          }
          const auto text = [&](const std::string& planeGroups) {
            return "  0\n" + std::string(kind) + "\n" + groups + planeGroups + "  0\nENDSEC\n" +
                   std::string(64, 'x') + "\n";
          };
          SCOPED_TRACE(testing::Message() << kind << " z " << z << " x, y " << side
                                          << (polylineMirrored ? ", mirrored polyline" : ""));
          ModernContext read(text(extrusion), false);
          ModernContext tried(text(commented), false);
          read.ctx->entity.polylineMirrored = polylineMirrored;
          readEntityGroups(*read.ctx);
          readEntityGroups(*tried.ctx);
          // The mirror's steps on the entity read without its plane (and,
          // for a vertex, without its polyline's mark).
          ConversionContext& ctx = *tried.ctx;
          EntityState& e = ctx.entity;
          e.polylineMirrored = polylineMirrored;
          e.extrusionX = e.extrusionY = decimalValue(std::string_view(side));
          e.extrusionZ = decimalValue(std::string_view(z));
          const EntityType type = entityType(kind);
          const unsigned turned = 3u & mirroredXGroups(e, type);
          const double xRead[2] = {3.5, -2.0};
          for (int i = 0; i < 2; ++i) {
            if ((turned >> i & 1u) != 0) e.pointX[i] = drawingX(ctx, xRead[i], true);
          }
          mirrorExtrudedEntity(ctx, type);
          // (Without its plane the entity's height came from its z.)
          mirrored += read.ctx->entity.pointX[0] != 3.5f * 2.0f - 200.0f ? 1 : 0;
          ASSERT_EQ(read.left(), tried.left());
        }
      }
    }
  }
  EXPECT_GT(mirrored, 20);
}

}  // namespace
}  // namespace tarnovex
