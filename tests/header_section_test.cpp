// The HEADER section: the five variables it takes, what it passes over, and
// how it stops.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/conversion_context.h"
#include "dxf/header_section.h"
#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// Putting the eight values in a tuple lets one comparison cover them all. The overload for
// Expected must list them in the same order, or a value would be checked against the wrong field.
auto fields(const HeaderValues& h) {
  return std::tuple(h.viewCenterX, h.viewCenterY, h.viewSize, h.viewDirX, h.viewDirY, h.viewDirZ,
                    h.pointMode, h.pointSize);
}

// The section's groups after its group 2 "HEADER", closed by ENDSEC.
std::unique_ptr<TextContext> headerRun(std::vector<std::string> groups, float unitFactor) {
  // The list is taken by value, so the closing group is added to a copy and the table of cases
  // stays as it was.
  groups.insert(groups.end(), {"0", "ENDSEC"});
  auto run = contextOn(dxfText(groups));
  // The factor has to be set before the section is read, because coordinates are scaled while they
  // are taken in.
  run->ctx.scale.unitFactor = unitFactor;
  return run;
}

// Each field defaults to 0 and a case names just the ones it expects to change. The rest are still
// compared, so a variable that spills into another field is caught.
struct Expected {
  float viewCenterX = 0, viewCenterY = 0, viewSize = 0;
  float viewDirX = 0, viewDirY = 0, viewDirZ = 0;
  int16_t pointMode = 0;
  float pointSize = 0;
};

auto fields(const Expected& h) {
  return std::tuple(h.viewCenterX, h.viewCenterY, h.viewSize, h.viewDirX, h.viewDirY, h.viewDirZ,
                    h.pointMode, h.pointSize);
}

// Each case is a whole section with its own unit factor. Reading must end with 1 at ENDSEC and
// leave no error code, even when none of the variables is there.
TEST(HeaderSection, Variables) {
  struct Case {
    const char* what;
    float unitFactor;
    std::vector<std::string> groups;
    Expected values;
  };
  // The view centre and size are scaled first and then limited to 12500: 2600 with factor 10 would
  // be 26000 and gives 12500, while 1000 gives 10000. The point size is scaled but not held to
  // 12500; 20000 stays, and 25001 becomes 30000. The view direction and point mode ignore the
  // factor. The mode drops its fraction towards zero, so -3.9 gives -3, and stops at 32767. Two
  // groups 10 use up the view centre's pair, so the second sets x to 2 and y stays 0.
  const Case cases[] = {
      {"none of the five", 1, {"9", "$ACADVER", "1", "AC1009", "9", "$EXTMIN", "10", "5", "20", "5"},
       {}},
      {"view centre", 1, {"9", "$VIEWCTR", "10", "100", "20", "200"},
       {.viewCenterX = 100, .viewCenterY = 200}},
      {"view centre, 20 first", 1, {"9", "$VIEWCTR", "20", "200", "10", "100"},
       {.viewCenterX = 100, .viewCenterY = 200}},
      {"view centre scaled", 0.5f, {"9", "$VIEWCTR", "10", "100", "20", "-7"},
       {.viewCenterX = 50, .viewCenterY = -3.5f}},
      {"view centre above 12500", 1, {"9", "$VIEWCTR", "10", "13000", "20", "25000"},
       {.viewCenterX = 12500, .viewCenterY = 12500}},
      {"view centre above 25000", 1, {"9", "$VIEWCTR", "10", "25001", "20", "0"},
       {.viewCenterX = 12500}},
      {"view centre below -12500", 1, {"9", "$VIEWCTR", "10", "-13000", "20", "-25000"},
       {.viewCenterX = -12500, .viewCenterY = -12500}},
      {"view centre below -25000", 1, {"9", "$VIEWCTR", "10", "-25001", "20", "0"},
       {.viewCenterX = 12500}},
      {"limit after scaling", 10, {"9", "$VIEWCTR", "10", "2600", "20", "1000"},
       {.viewCenterX = 12500, .viewCenterY = 10000}},
      {"view centre 10 twice", 1, {"9", "$VIEWCTR", "10", "1", "10", "2"}, {.viewCenterX = 2}},
      {"view size", 2, {"9", "$VIEWSIZE", "40", "50"}, {.viewSize = 100}},
      {"view size clamped", 1, {"9", "$VIEWSIZE", "40", "20000"}, {.viewSize = 12500}},
      {"view direction plain", 10, {"9", "$VIEWDIR", "10", "1", "20", "2", "30", "-3"},
       {.viewDirX = 1, .viewDirY = 2, .viewDirZ = -3}},
      {"view direction any order", 1, {"9", "$VIEWDIR", "30", "3", "10", "1", "20", "2"},
       {.viewDirX = 1, .viewDirY = 2, .viewDirZ = 3}},
      {"point mode", 10, {"9", "$PDMODE", "70", "3.9"}, {.pointMode = 3}},
      {"point mode negative", 1, {"9", "$PDMODE", "70", "-3.9"}, {.pointMode = -3}},
      {"point mode any code", 1, {"9", "$PDMODE", "5", "34"}, {.pointMode = 34}},
      {"point mode saturates", 1, {"9", "$PDMODE", "70", "1e9"}, {.pointMode = 32767}},
      {"point size kept", 1, {"9", "$PDSIZE", "40", "20000"}, {.pointSize = 20000}},
      {"point size limited", 1, {"9", "$PDSIZE", "40", "25001"}, {.pointSize = 30000}},
      {"point size scaled, any code", 0.5f, {"9", "$PDSIZE", "1", "-4"}, {.pointSize = -2}},
      {"names are exact", 1, {"9", "$viewctr", "10", "1", "20", "2", "9", "$VIEWCTRX", "10", "3", "20", "4"},
       {}},
      {"only group 9 names a variable", 1, {"1", "$VIEWSIZE", "40", "5"}, {}},
      {"the last one counts", 1,
       {"9", "$VIEWSIZE", "40", "5", "9", "$VIEWSIZE", "40", "6", "9", "$PDMODE", "70", "2"},
       {.viewSize = 6, .pointMode = 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = headerRun(c.groups, c.unitFactor);
    // The return value 1 means that the section was read to its ENDSEC; the cases further down
    // that stop early return -1.
    EXPECT_EQ(readHeaderSection(run->ctx), 1);
    EXPECT_EQ(fields(run->ctx.header), fields(c.values));
    EXPECT_EQ(run->ctx.run.errorCode, ErrorCode::None);
  }
}

// These cases end the section through the return value -1 and a stored cause, without the fatal
// report that the next test expects.
TEST(HeaderSection, StopsWithoutFatalError) {
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    ErrorCode code;
    std::string cause;
  };
  // ENDSEC is matched by case, so "endsec" counts as a foreign group 0. The code -1 leaves a cause
  // but no error code, so a caller that looks at the code alone would not notice it.
  const Case cases[] = {
      {"group 0 other than ENDSEC", {"9", "$VIEWSIZE", "40", "5", "0", "SECTION"},
       ErrorCode::BadStructure, "the HEADER section holds the group 0 \"SECTION\""},
      {"group 0 endsec", {"0", "endsec"}, ErrorCode::BadStructure,
       "the HEADER section holds the group 0 \"endsec\""},
      {"code -1", {"9", "$VIEWSIZE", "40", "5", "-1", "x"}, ErrorCode::None,
       "the HEADER section holds a group with code -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = headerRun(c.groups, 1);
    EXPECT_EQ(readHeaderSection(run->ctx), -1);
    EXPECT_EQ(run->ctx.run.errorCode, c.code);
    EXPECT_EQ(run->ctx.run.failure.cause, c.cause);
  }
}

TEST(HeaderSection, FatalErrors) {
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    // When false, the text goes in without the ENDSEC that headerRun would add, so the input runs
    // out inside the section.
    bool endsec;  // the section is closed
    ErrorCode code;
    std::string cause;
  };
  // A variable with a fixed set of codes rejects any other. With no value after $VIEWSIZE, the
  // ENDSEC itself is read as the value, and the message therefore speaks of code 0.
  const Case cases[] = {
      {"view centre code 30", {"9", "$VIEWCTR", "10", "1", "30", "2"},
       true, ErrorCode::BadStructure,
       "the header variable $VIEWCTR has a group with code 30"},
      {"view direction code 40", {"9", "$VIEWDIR", "10", "1", "20", "0", "40", "1"}, true,
       ErrorCode::BadStructure, "the header variable $VIEWDIR has a group with code 40"},
      {"view size code 41", {"9", "$VIEWSIZE", "41", "5"}, true, ErrorCode::BadStructure,
       "the header variable $VIEWSIZE has a group with code 41"},
      {"view size meets ENDSEC", {"9", "$VIEWSIZE"}, true, ErrorCode::BadStructure,
       "the header variable $VIEWSIZE has a group with code 0"},
      {"no ENDSEC", {"9", "$VIEWSIZE", "40", "5"}, false, ErrorCode::InputReadFailed,
       "the DXF file ends before the group 0 \"EOF\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = c.endsec ? headerRun(c.groups, 1) : contextOn(dxfText(c.groups));
    // The report is empty when nothing fatal happens, so the assertion after it must pass before
    // the failure is looked into.
    const auto failure = fatalReport([&] { readHeaderSection(run->ctx); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, c.code);
    EXPECT_EQ(failure->cause, c.cause);
  }
}

TEST(HeaderSection, EscapeOrInterruptStopsIt) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "ESC" : "Ctrl-C");
    auto run = headerRun({"9", "$VIEWSIZE", "40", "5"}, 1);
    // 27 is the ESC key. It waits behind an 'x', so looking at the first key alone would miss it.
    if (escape) run->console.keys = {'x', 27};
    // Ctrl-C comes as a flag and not as a key, so in that round the key queue stays empty.
    run->console.stopRequested = !escape;
    const auto failure = fatalReport([&] { readHeaderSection(run->ctx); });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, ErrorCode::UserAbort);
    EXPECT_EQ(run->ctx.run.errorCode, ErrorCode::UserAbort);
    // Position 0 shows that the keyboard and the flag are checked before anything is read, not
    // only between groups.
    EXPECT_EQ(run->ctx.input.position(), 0);  // before the first group
  }
}

TEST(HeaderSection, OtherKeysAreDropped) {
  auto run = headerRun({"9", "$VIEWSIZE", "40", "5"}, 1);
  // 13 is the Enter key. None of the three is ESC, so they are taken from the queue and reading
  // goes on to the end.
  run->console.keys = {'a', 13, ' '};
  EXPECT_EQ(readHeaderSection(run->ctx), 1);
  EXPECT_TRUE(run->console.keys.empty());
  EXPECT_EQ(run->ctx.header.viewSize, 5.0f);
}

}  // namespace
}  // namespace tarnovex::test
