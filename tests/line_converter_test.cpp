// LINE entities: runs of connected lines become chains of at most 58 edges.

#include <gtest/gtest.h>

#include "tests/conversion_fixture.h"

namespace tarnovex::test {
namespace {

// Converts small lists of LINE entities and checks the records that come out, above all where one
// chain of connected lines ends and the next begins. The helpers build the groups of single
// entities and string them together in drawing order, since a line can only continue the chain of
// the one before it. The high byte of a record's attribute tells its place in a chain: 2 for the
// start, 4 for a point inside and 6 for the last.
std::vector<std::string> line(double x0, double y0, double x1, double y1,
                              std::vector<std::string> extra = {}, const char* layer = "0") {
  std::vector<std::string> g = {"0", "LINE", "8", layer, "10", std::to_string(x0), "20",
                                std::to_string(y0), "11", std::to_string(x1), "21",
                                std::to_string(y1)};
  g.insert(g.end(), extra.begin(), extra.end());
  return g;
}

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

std::vector<int> kinds(const std::vector<Record>& r) {
  std::vector<int> k;
  for (const Record& x : r) k.push_back(x.attribute >> 8);
  return k;
}

TEST(ConvertLine, ConnectedLinesFormOneChain) {
  const auto r = entityRecords(join({line(0, 0, 10, 0), line(10, 0, 10, 10)}));
  EXPECT_EQ(r, (std::vector<Record>{rec(0, 0, 0, 2, 0, 13), rec(10, 0, 0, 4, 0, 13),
                                    rec(10, 0, 10, 6, 0, 13)}));
}

TEST(ConvertLine, ADifferenceBreaksTheChain) {
  struct Case {
    const char* what;
    std::vector<std::string> second;
  };
  // Apart from the last case, the second line starts where the first ends, so just the named
  // property can break the chain.
  const Case cases[] = {
      {"colour", line(10, 0, 10, 10, {"62", "2"})},
      {"thickness", line(10, 0, 10, 10, {"39", "1"})},
      {"elevation", line(10, 0, 10, 10, {"38", "1"})},
      {"line type", line(10, 0, 10, 10, {"6", "DASHED"})},
      {"start point", line(10, 1, 10, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = entityRecords(join({line(0, 0, 10, 0), c.second}));
    // No exact size, because a second line with thickness gives other records than a plain one.
    ASSERT_GE(r.size(), 2u);
    EXPECT_EQ(r[1].attribute >> 8, 6) << "the first line ends its own chain";
  }
}

TEST(ConvertLine, SixtyConnectedLinesSplitAfterTheFiftyEighth) {
  std::vector<std::string> entities;
  for (int i = 0; i < 60; ++i) {
    const auto l = line(i, 0, i + 1, 0);
    entities.insert(entities.end(), l.begin(), l.end());
  }
  const auto k = kinds(entityRecords(entities));
  // Chain 1: start + 58 vertices, chain 2: start + 2 vertices.
  ASSERT_EQ(k.size(), 59u + 3u);
  EXPECT_EQ(k[0], 2);
  for (size_t i = 1; i < 58; ++i) EXPECT_EQ(k[i], 4) << i;
  EXPECT_EQ(k[58], 6);
  EXPECT_EQ(k[59], 2);
  EXPECT_EQ(k[60], 4);
  EXPECT_EQ(k[61], 6);
}

TEST(ConvertLine, UnknownLayerDropsOnlyThatLine) {
  const auto r = entityRecords(join({line(0, 0, 10, 0), line(10, 0, 20, 0, {}, "NOWHERE"),
                                     {"0", "CIRCLE", "8", "0", "10", "100", "20", "100", "40", "5"}}));
  ASSERT_EQ(r.size(), 2u + 25u);
  // The dropped line would have continued the chain and made this a 4.
  EXPECT_EQ(r[1], rec(10, 0, 0, 6, 0, 13));
  // The circle follows directly, starting at centre 100 plus radius 5.
  EXPECT_EQ(r[2].x, 105);
}

TEST(ConvertLine, ThickLineIsAFace) {
  const auto r = entityRecords(line(0, 0, 0, 10, {"39", "5", "62", "1"}));
  ASSERT_EQ(r.size(), 6u);
  // The second value is the height, here the thickness 5, and the third is the DXF y of 10.
  EXPECT_EQ(r[2], rec(0, 5, 10, 5, 0, 7));
}

}  // namespace
}  // namespace tarnovex::test
