// -M measures a drawing without usable extents in parts on several threads,
// as it converts one: each part takes its points into a box of its own, and
// the boxes are merged in the parts' order. The box has the bits one thread
// measures (of the points -0 and 0 at an extreme, the one taken last), and
// the conversion on it writes the same bytes.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "app/side_pass.h"
#include "tests/measuring_fixture.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// A seeded drawing in the style of current writers, without extents: lines,
// points, circles, arcs, polylines and INSERTs of a block (some as arrays of
// hundreds of instances), all within x, y >= 0 and reaching 0 now with 0, now
// with -0; heights of either sign, some at -0 too.
class MeasuredDrawing {
 public:
  explicit MeasuredDrawing(uint32_t seed) : random_(seed) {}

  std::string make(int count, bool arrays) {
    Groups entities;
    for (int i = 0; i < count; ++i) add(entities, entity(arrays));
    const Groups block = modernBlock(
        "CELL", joined({line(), modernEntity("CIRCLE", "0", "AcDbCircle",
                                             {"10", "2.5", "20", "2.5", "30", "0.0", "40", "2.5"})}));
    return lfText(modernDrawing(entities, {{"0", 7}, {"OFF", -3}}, block, 0.0));
  }

 private:
  int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  // Mostly inside, often on the edge x = 0 or y = 0 in either sign.
  std::string coordinate() {
    switch (below(6)) {
      case 0: return "0.0";
      case 1: return "-0.0";
      default: return std::to_string(below(3000)) + "." + std::to_string(below(10));
    }
  }
  std::string height() {
    switch (below(4)) {
      case 0: return "-0.0";
      case 1: return std::to_string(below(50) - 25) + ".5";
      default: return "0.0";
    }
  }
  static void add(Groups& to, const Groups& more) { to.insert(to.end(), more.begin(), more.end()); }
  Groups line() {
    return modernEntity("LINE", "0", "AcDbLine",
                        {"10", coordinate(), "20", coordinate(), "30", height(), "11", coordinate(),
                         "21", coordinate(), "31", height()});
  }
  Groups entity(bool arrays) {
    switch (below(7)) {
      case 0: return line();
      case 1:
        return modernEntity("POINT", below(8) == 0 ? "OFF" : "0", "AcDbPoint",
                            {"10", coordinate(), "20", coordinate(), "30", height()});
      case 2:
        return modernEntity("CIRCLE", "0", "AcDbCircle",
                            {"10", coordinate(), "20", coordinate(), "30", "0.0", "40",
                             std::to_string(1 + below(40)) + ".25"});
      case 3:
        return modernEntity("ARC", "0", "AcDbCircle",
                            {"10", coordinate(), "20", coordinate(), "30", "0.0", "40", "12.5", "100",
                             "AcDbArc", "50", std::to_string(below(360)), "51",
                             std::to_string(below(360))});
      case 4: {
        Groups vertices = {"90", "3", "70", std::to_string(below(2)), "43", below(2) == 0 ? "0.0" : "2.0"};
        for (int i = 0; i < 3; ++i) {
          add(vertices, {"10", coordinate(), "20", coordinate()});
          if (below(3) == 0) add(vertices, {"42", "0.5"});
        }
        return modernEntity("LWPOLYLINE", "0", "AcDbPolyline", vertices);
      }
      default: {
        Groups groups = {"2", "CELL", "10", coordinate(), "20", coordinate(), "30", height(), "50",
                         std::to_string(below(4) * 30)};
        if (arrays && below(4) == 0) {
          add(groups, {"70", std::to_string(10 + below(20)), "71", std::to_string(10 + below(20)),
                       "44", "7.5", "45", "7.5"});
        }
        return modernEntity("INSERT", "0", "AcDbBlockReference", groups);
      }
    }
  }

  std::mt19937 random_;
};

ExtentBox measure(const std::string& dxf, int16_t threads, int64_t chunk) {
  MeasureSetup setup;
  setup.threads = threads;
  setup.chunkBytes = chunk;
  return measureText(dxf, setup);
}

RunSetup modernRun(int16_t threads, int64_t chunk) {
  RunSetup setup;
  setup.modern = true;
  setup.threads = threads;
  setup.chunkBytes = chunk;
  return setup;
}

// Cut every few hundred bytes the section parts at every kind of entity;
// with the arrays, the instances go in parts too.
TEST(PartedMeasuring, MeasuresWhatOneThreadMeasures) {
  for (const uint32_t seed : {1u, 2u, 3u}) {
    const bool arrays = seed % 2 == 0;
    const std::string dxf = MeasuredDrawing(seed).make(400, arrays);
    const ExtentBox one = measure(dxf, 1, 0);
    ASSERT_LT(one.minX, one.maxX);
    ASSERT_GT(one.maxHeight, 0.0f);
    const ConvertedText converted = convertText(dxf, modernRun(1, 0));
    ASSERT_TRUE(converted.outcome.completed) << diagnostic(converted.outcome, "in.dxf");
    for (const int64_t chunk : {97, 2000}) {
      for (const int16_t threads : {int16_t{2}, int16_t{4}}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", parts of " + std::to_string(chunk) +
                     " bytes, " + std::to_string(threads) + " threads");
        expectSameBoxBits(measure(dxf, threads, chunk), one);
        EXPECT_TRUE(convertText(dxf, modernRun(threads, chunk)).orv == converted.orv);
      }
    }
  }
}

// A drawing that ends before its "EOF" fails the measuring where it ends; the
// box holds what was measured up to there, on one thread or in parts, and
// the conversion on it fails alike.
TEST(PartedMeasuring, ACutDrawingKeepsWhatWasMeasuredUpToTheCut) {
  const std::string whole = MeasuredDrawing(5).make(300, true);
  const size_t entities = whole.find("ENTITIES");
  for (const double at : {0.3, 0.6, 0.9}) {
    const size_t cut = whole.find('\n', entities + static_cast<size_t>(at * static_cast<double>(whole.size() - entities)));
    const std::string dxf = whole.substr(0, cut + 1);
    const ExtentBox one = measure(dxf, 1, 0);
    ASSERT_LT(one.minX, one.maxX);
    const ConvertedText converted = convertText(dxf, modernRun(1, 0));
    ASSERT_FALSE(converted.outcome.completed);
    for (const int64_t chunk : {97, 2000}) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + ", parts of " + std::to_string(chunk) + " bytes");
      expectSameBoxBits(measure(dxf, 3, chunk), one);
      const ConvertedText parts = convertText(dxf, modernRun(3, chunk));
      EXPECT_TRUE(parts.orv == converted.orv);
      EXPECT_EQ(diagnostic(parts.outcome, "in.dxf"), diagnostic(converted.outcome, "in.dxf"));
    }
  }
}

// Whichever of -0 and 0 comes last at the edge of the drawing is what the
// box holds, when the two stand in different parts and in either order.
TEST(PartedMeasuring, TheLastOfTwoEqualValuesStandsAcrossParts) {
  const auto point = [](const std::string& x, const std::string& y) {
    return modernEntity("POINT", "0", "AcDbPoint", {"10", x, "20", y, "30", "0.0"});
  };
  Groups filler;
  for (int i = 0; i < 200; ++i) {
    const Groups one = point(std::to_string(1 + i % 50) + ".5", std::to_string(1 + i % 40) + ".5");
    filler.insert(filler.end(), one.begin(), one.end());
  }
  for (const bool negativeLast : {false, true}) {
    const std::string first = negativeLast ? "0.0" : "-0.0";
    const std::string last = negativeLast ? "-0.0" : "0.0";
    const std::string dxf = lfText(modernDrawing(
        joined({point(first, first), filler, point(last, last), filler}), {{"0", 7}}, {}, 0.0));
    const ExtentBox one = measure(dxf, 1, 0);
    ASSERT_EQ(std::signbit(one.minX), negativeLast);
    for (const int64_t chunk : {300, 2000}) {
      SCOPED_TRACE(std::string(negativeLast ? "-0" : "0") + " last, parts of " + std::to_string(chunk));
      const ExtentBox parts = measure(dxf, 3, chunk);
      expectSameBoxBits(parts, one);
    }
  }
}

// A drawing cut short ends its measuring where the input ends: the box keeps
// the points taken before, in parts as on one thread, and the conversion on
// it writes the same bytes before it fails at the end of the input.
TEST(PartedMeasuring, ADrawingCutBeforeItsEofKeepsWhatWasMeasured) {
  const std::string whole = MeasuredDrawing(4).make(300, true);
  const std::string dxf = whole.substr(0, whole.find("ENDSEC", whole.size() / 2));
  const ExtentBox one = measure(dxf, 1, 0);
  ASSERT_LT(one.minX, one.maxX);
  const ConvertedText converted = convertText(dxf, modernRun(1, 0));
  ASSERT_FALSE(converted.outcome.completed);
  for (const int64_t chunk : {97, 2000}) {
    SCOPED_TRACE("parts of " + std::to_string(chunk) + " bytes");
    expectSameBoxBits(measure(dxf, 3, chunk), one);
    const ConvertedText parted = convertText(dxf, modernRun(3, chunk));
    EXPECT_TRUE(parted.orv == converted.orv);
    EXPECT_EQ(diagnostic(parted.outcome, "in.dxf"), diagnostic(converted.outcome, "in.dxf"));
  }
}

}  // namespace
}  // namespace tarnovex::test
