// -M: a rotated block reference inside an instance that mirrors (its x and y
// scales of opposite signs) turns the other way in the drawing, as the mirror
// image of the rotated block does; inside instances whose scales have equal
// signs the rotations add as before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// LONG: a line 50 long along the block's x axis; TILTED: LONG turned by 30
// degrees, placed at (10, 0); RIGHT: LONG turned by 90 degrees; DEEPER:
// TILTED inside a reference mirrored along x.
Groups blocks() {
  return joined({
      modernBlock("LONG", modernLineTo("50.0")),
      modernBlock("TILTED", modernInsert("LONG", "10.0", "0.0", {"50", "30.0"})),
      modernBlock("RIGHT", modernInsert("LONG", "0.0", "0.0", {"50", "90.0"})),
      modernBlock("DEEPER", modernInsert("TILTED", "0.0", "0.0", {"41", "-1.0"})),
  });
}

std::vector<Record> thin(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  return {rec(x0, 0, y0, 2, 0, 13), rec(x1, 0, y1, 6, 0, 13)};
}

TEST(MirroredNesting, NestedRotationTurnsAsTheMirrorImageDoes) {
  const struct {
    const char* what;
    Groups entities;
    std::vector<Record> expected;
  } cases[] = {
      // The tilted line, (10, 0) to (53.3, 25), mirrored along x.
      {"mirrored along x", modernInsert("TILTED", "1000.0", "1000.0", {"41", "-1.0"}),
       thin(990, 1000, 947, 1025)},
      {"mirrored along y", modernInsert("TILTED", "1000.0", "1000.0", {"42", "-1.0"}),
       thin(1010, 1000, 1053, 975)},
      {"mirrored along x and scaled by 2",
       modernInsert("TILTED", "1000.0", "1000.0", {"41", "-2.0", "42", "2.0"}),
       thin(980, 1000, 893, 1050)},
      // The mirror image, turned by 90 degrees: (10, 0) to (53.3, 25) becomes
      // (-10, 0) to (-53.3, 25), then (0, -10) to (-25, -53.3).
      {"mirrored along x and rotated by 90 degrees",
       modernInsert("TILTED", "1000.0", "1000.0", {"41", "-1.0", "50", "90.0"}),
       thin(1000, 990, 975, 947)},
      // A vertical line stays vertical in a mirror along x.
      {"a right angle mirrored along x", modernInsert("RIGHT", "1000.0", "1000.0", {"41", "-1.0"}),
       thin(1000, 1000, 1000, 1050)},
      // Two mirrors make a half turn: the rotations add again.
      {"mirrored along x and y", modernInsert("TILTED", "1000.0", "1000.0",
                                              {"41", "-1.0", "42", "-1.0"}),
       thin(990, 1000, 947, 975)},
      {"mirrored twice, at two levels", modernInsert("DEEPER", "1000.0", "1000.0",
                                                     {"41", "-1.0"}),
       thin(1010, 1000, 1053, 1025)},
      {"not mirrored", modernInsert("TILTED", "1000.0", "1000.0", {"50", "90.0"}),
       thin(1000, 1010, 975, 1053)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entities, {{"0", 7}}, blocks()), c.expected);
  }
}

}  // namespace
}  // namespace tarnovex::test
