// -M: a 3DFACE is one closed chain through its corners in space; the edges
// that group 70 marks invisible break it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// A 3DFACE with the corners (0,0,0), (100,0,0), (100,100,50), (0,100,50)
// (the fourth corner replaced by `fourth` when given) and the flags.
Groups face(const std::string& flags, const Groups& fourth = {"13", "0.0", "23", "100.0", "33", "50.0"}) {
  // Groups 10/20/30, 11/21/31 and 12/22/32 hold x, y and z of corners one to three; a replacement
  // fourth corner must bring its own 13, 23 and 33.
  Groups g = {"10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "0.0", "31", "0.0",
              "12", "100.0", "22", "100.0", "32", "50.0"};
  g.insert(g.end(), fourth.begin(), fourth.end());
  // Empty flags leave group 70 out altogether, which is a different input from an explicit "0";
  // both are tested.
  if (!flags.empty()) g.insert(g.end(), {"70", flags});
  return modernEntity("3DFACE", "0", "AcDbFace", g);
}

// In the expected records kind 2 starts a chain, 4 continues it and 6 ends it.
const Record c1s = rec(0, 0, 0, 2, 0, 13);
// Height is the middle word, so the corner (100,100,50) is expected as at(100, 50, 100, kind).
Record at(int16_t x, int16_t h, int16_t y, int kind) { return rec(x, h, y, kind, 0, 13); }

TEST(Face3d, ClosedChainBrokenAtInvisibleEdges) {
  struct Case {
    const char* what;
    Groups entity;
    std::vector<Record> expected;
  };
  // Edge n runs from corner n to the next, edge 4 back to corner 1, and bit n-1 of the flags hides
  // it. Flags 5 = 1 + 4 hide edges 1 and 3, leaving 2-3 and 4-1 as separate chains. In a triangle
  // edge 3 has no length and adds no record, yet the closing edge is still edge 4, hidden by 8.
  // Height 13000 exceeds the 12500 limit, so both edges meeting at corner 4 go.
  const Case cases[] = {
      {"every edge visible",
       face(""),
       {c1s, at(100, 0, 0, 4), at(100, 50, 100, 4), at(0, 50, 100, 4), at(0, 0, 0, 6)}},
      {"flags 0",
       face("0"),
       {c1s, at(100, 0, 0, 4), at(100, 50, 100, 4), at(0, 50, 100, 4), at(0, 0, 0, 6)}},
      {"a triangle repeats its third corner",
       face("", {"13", "100.0", "23", "100.0", "33", "50.0"}),
       {c1s, at(100, 0, 0, 4), at(100, 50, 100, 4), at(0, 0, 0, 6)}},
      {"edge 2 invisible: the chain starts after it",
       face("2"),
       {at(100, 50, 100, 2), at(0, 50, 100, 4), at(0, 0, 0, 4), at(100, 0, 0, 6)}},
      {"edges 1 and 3 invisible: two chains",
       face("5"),
       {at(100, 0, 0, 2), at(100, 50, 100, 6), at(0, 50, 100, 2), at(0, 0, 0, 6)}},
      {"edge 4 invisible",
       face("8"),
       {c1s, at(100, 0, 0, 4), at(100, 50, 100, 4), at(0, 50, 100, 6)}},
      {"a triangle with its closing edge invisible",
       face("8", {"13", "100.0", "23", "100.0", "33", "50.0"}),
       {c1s, at(100, 0, 0, 4), at(100, 50, 100, 6)}},
      {"every edge invisible", face("15"), {}},
      {"a corner beyond the ORV range drops its edges",
       face("", {"13", "0.0", "23", "100.0", "33", "13000.0"}),
       {c1s, at(100, 0, 0, 4), at(100, 50, 100, 6)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(modernRecords(c.entity), c.expected);
  }
}

TEST(Face3d, FlagsAreTheFacesOwn) {
  // A 3DFACE without group 70 after an entity with one draws every edge.
  const Groups entities = joined({modernEntity("ATTDEF", "0", "AcDbText",
                                               {"10", "0.0", "20", "0.0", "1", "A", "100",
                                                "AcDbAttributeDefinition", "2", "TAG", "70", "15"}),
                                  face("")});
  // Were the ATTDEF's 15 carried over, all four edges would be hidden and no records would come
  // out.
  EXPECT_EQ(modernRecords(entities),
            (std::vector<Record>{c1s, at(100, 0, 0, 4), at(100, 50, 100, 4), at(0, 50, 100, 4),
                                 at(0, 0, 0, 6)}));
}

TEST(Face3d, WithoutTheSwitchSkipped) {
  // Without group 70 no edge is hidden, so an empty result cannot be put down to the flags.
  const std::vector<std::string> face = {"0", "3DFACE", "8", "0", "10", "0", "20", "0", "30", "0",
                                         "11", "100", "21", "0", "31", "0", "12", "100", "22",
                                         "100", "32", "50", "13", "0", "23", "100", "33", "50"};
  EXPECT_TRUE(entityRecords(face).empty());
}

}  // namespace
}  // namespace tarnovex::test
