// While a drawing without extents is measured, instances of top-level
// INSERTs whose points cannot widen the box are passed over. The box (every
// bit, -0 and 0 included) and the conversion on it are those of expanding
// every instance: drawings with instances inside and across the box, arrays,
// rotated, mirrored and scaled instances, blocks with points, heights,
// nested blocks, failures and values the block hands on to what follows.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/carried_state.h"
#include "app/section_loop.h"
#include "app/side_pass.h"
#include "entities/block_transform.h"
#include "tests/measuring_fixture.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

Groups line(const std::string& x0, const std::string& y0, const std::string& x1,
            const std::string& y1, const std::string& z1 = "0.0") {
  return modernEntity("LINE", "0", "AcDbLine",
                      {"10", x0, "20", y0, "30", "0.0", "11", x1, "21", y1, "31", z1});
}

Groups circle(const std::string& x, const std::string& y, const std::string& r) {
  return modernEntity("CIRCLE", "0", "AcDbCircle", {"10", x, "20", y, "30", "0.0", "40", r});
}

Groups vertex(const std::string& x, const std::string& y, const Groups& more) {
  return modernEntity("VERTEX", "0", "AcDbVertex", joined({{"100", "AcDb2dVertex", "10", x, "20", y}, more}));
}

Groups polyline(const std::string& flags, const Groups& more, std::initializer_list<Groups> vertices) {
  Groups all = modernEntity("POLYLINE", "0", "AcDb2dPolyline",
                            joined({{"66", "1", "10", "0.0", "20", "0.0", "30", "0.0", "70", flags}, more}));
  for (const Groups& v : vertices) all.insert(all.end(), v.begin(), v.end());
  const Groups end = modernEntity("SEQEND", "0", "AcDbEntity", {});
  all.insert(all.end(), end.begin(), end.end());
  return all;
}

// The blocks: plain geometry, a POINT, a sloped line, a nested block, a
// SOLID of three corners (its fourth is the one the state holds), a CIRCLE
// without a radius, an entity on an unknown layer, a block reaching -0, a
// block whose spline stops the conversion.
Groups blocks() {
  return joined(
      {modernBlock("PLAIN",
                   joined({line("0.0", "0.0", "4.0", "1.0"), circle("2.0", "2.0", "1.5"),
                           modernEntity("ARC", "0", "AcDbCircle",
                                        {"10", "1.0", "20", "1.0", "30", "0.0", "40", "2.0",
                                         "100", "AcDbArc", "50", "10", "51", "200"}),
                           modernEntity("SOLID", "0", "AcDbTrace",
                                        {"10", "0.0", "20", "0.0", "11", "1.0", "21", "0.0", "12",
                                         "0.0", "22", "1.0", "13", "1.0", "23", "1.0"}),
                           modernEntity("TEXT", "0", "AcDbText",
                                        {"10", "0.5", "20", "0.5", "40", "0.25", "1", "Room",
                                         "50", "33"})})),
       modernBlock("DOT", modernEntity("POINT", "0", "AcDbPoint",
                                       {"10", "1.0", "20", "-1.0", "30", "0.0"})),
       modernBlock("SLOPE", line("0.0", "0.0", "3.0", "3.0", "7.5")),
       modernBlock("OUTER", joined({line("0.0", "0.0", "2.0", "0.0"),
                                    modernInsert("PLAIN", "1.0", "1.0", {"41", "0.5", "42", "0.5"})})),
       modernBlock("CORNER", modernEntity("SOLID", "0", "AcDbTrace",
                                          {"10", "0.0", "20", "0.0", "11", "2.0", "21", "0.0",
                                           "12", "0.0", "22", "2.0"})),
       modernBlock("RING", modernEntity("CIRCLE", "0", "AcDbCircle",
                                        {"10", "0.0", "20", "0.0", "30", "0.0"})),
       modernBlock("LOST", joined({line("0.0", "0.0", "1.0", "1.0"),
                                   modernEntity("LINE", "NOWHERE", "AcDbLine",
                                                {"10", "0.0", "20", "0.0", "11", "9.0", "21", "9.0"})})),
       modernBlock("ZERO", line("-0.0", "-0.0", "1.0", "1.0")),
       // Entities of BYBLOCK colour and line type, on layer 0, on a layer
       // of their own, the last on layer 0.
       modernBlock("PAINT",
                   joined({modernEntity("LINE", "L2", "AcDbLine",
                                        {"10", "0.0", "20", "0.0", "11", "1.0", "21", "0.0"},
                                        {"62", "0", "6", "ByBlock"}),
                           modernEntity("CIRCLE", "0", "AcDbCircle",
                                        {"10", "1.0", "20", "1.0", "40", "0.5"}, {"62", "0"}),
                           modernEntity("LINE", "0", "AcDbLine",
                                        {"10", "0.0", "20", "1.0", "11", "1.0", "21", "1.0"})})),
       // A closed wide polyline with bulges, an open one, one whose vertex
       // takes its point from the state, and a 3D polyline.
       modernBlock("PATH",
                   joined({polyline("1", {"40", "0.5", "41", "0.5"},
                                    {vertex("0.0", "0.0", {"42", "0.4"}), vertex("4.0", "0.0", {}),
                                     vertex("4.0", "3.0", {"42", "-1.0"}), vertex("0.0", "3.0", {})}),
                           polyline("0", {}, {vertex("1.0", "1.0", {}), vertex("2.0", "1.5", {"42", "0.3"}),
                                              vertex("3.0", "1.0", {"42", "0.3"}), vertex("3.5", "2.0", {})})})),
       // Arcs only: the slots' corners are never worked out in the block.
       modernBlock("ARCS", polyline("0", {}, {vertex("0.0", "0.0", {"42", "0.5"}),
                                              vertex("2.0", "0.0", {"42", "-0.25"}),
                                              vertex("3.0", "1.0", {"42", "1.0"})})),
       modernBlock("LOOSE", polyline("0", {}, {vertex("1.0", "1.0", {}),
                                               modernEntity("VERTEX", "0", "AcDbVertex", {"20", "2.0"})})),
       modernBlock("SPACE", polyline("8", {}, {vertex("1.0", "1.0", {"30", "2.0"}),
                                               vertex("2.0", "1.0", {"30", "5.0"})})),
       // A spline of degree 3 with two control points stops the conversion.
       modernBlock("BAD", joined({line("0.0", "0.0", "1.0", "1.0"),
                                  modernEntity("SPLINE", "0", "AcDbSpline",
                                               {"70", "0", "71", "3", "72", "4", "73", "2", "40",
                                                "0.0", "40", "0.0", "40", "1.0", "40", "1.0", "10",
                                                "0.0", "20", "0.0", "30", "0.0", "10", "1.0", "20",
                                                "1.0", "30", "0.0"})}))});
}

// The box drawn first, then instances of every kind; after each INSERT an
// entity that takes what the block left (a CIRCLE without its radius).
// An entity without a layer group: it takes the layer the block left.
Groups bareCircle() {
  return {"0", "CIRCLE", "5", "AB", "330", "1F", "100", "AcDbEntity", "100", "AcDbCircle",
          "10", "5.0", "20", "5.0"};
}

// Before an instance: entities that leave other values in every field the
// blocks read or set (points, radius, angles, widths, polyline slots).
Groups varied(size_t n) {
  const std::string a = std::to_string(n % 7) + ".125";
  const std::string b = std::to_string(n % 5) + ".375";
  return joined({modernEntity("SOLID", "L1", "AcDbTrace",
                              {"10", a, "20", b, "11", b, "21", a, "12", "-3.5", "22", a, "13", b,
                               "23", "-2.25", "39", "1.5"}, {"62", "2"}),
                 modernEntity("ARC", "L2", "AcDbCircle",
                              {"10", b, "20", a, "40", a, "100", "AcDbArc", "50", a, "51", b}),
                 polyline("1", {"40", "0.75", "41", "0.25"},
                          {vertex(a, b, {"42", "0.5"}), vertex(b, a, {}), vertex("-1.0", a, {})})});
}

// `first`, then the instances, each followed by the entities that take what
// its block left (when `after`), else each after varied entities.
std::string drawing(const Groups& instances, const Groups& first, bool after = true) {
  Groups entities = first;
  for (size_t i = 0; i < instances.size();) {
    if (!after) {
      const Groups before = varied(i);
      entities.insert(entities.end(), before.begin(), before.end());
    }
    // Each instance is a whole INSERT: up to the next group 0.
    size_t end = i + 2;
    while (end < instances.size() && instances[end] != "0") end += 2;
    entities.insert(entities.end(), instances.begin() + static_cast<long>(i),
                    instances.begin() + static_cast<long>(end));
    i = end;
    if (!after) continue;
    const Groups bare = bareCircle();
    entities.insert(entities.end(), bare.begin(), bare.end());
    const Groups circle = modernEntity("CIRCLE", "0", "AcDbCircle", {"10", "5.0", "20", "5.0"});
    entities.insert(entities.end(), circle.begin(), circle.end());
  }
  return lfText(modernDrawing(entities, {{"0", 7}, {"L1", 3}, {"L2", 5}}, blocks(), 0.0));
}

ExtentBox measured(const std::string& dxf, bool passOver, int16_t threads) {
  MeasureSetup setup;
  setup.threads = threads;
  setup.chunkBytes = threads > 1 ? 512 : 0;
  setup.passOverInstances = passOver;
  return measureText(dxf, setup);
}

// The carried state a measuring pass ends with (the last entity is an
// INSERT: what its block left), with its box.
std::string measuredState(const std::string& dxf, bool passOver) {
  MemorySource source(dxf);
  NullSink sink;
  RecordingConsole console;
  auto ctx = std::make_unique<ConversionContext>(source, sink, console);
  ctx->run.modern = true;
  ctx->run.passOverInstances = passOver;
  ctx->scale.areaCode = 7;
  ctx->scale.unitFactor = 1.0f;
  ctx->measuring = true;
  initNameStore(*ctx);
  std::string failure;
  try {
    int16_t result = 1;
    readSections(*ctx, result);
  } catch (const ConversionError& error) {
    failure = error.report().cause;
  }
  // The switch itself is a carried setting.
  ctx->run.passOverInstances = true;
  const ExtentBox& b = ctx->measured;
  const float values[5] = {b.minX, b.minY, b.maxX, b.maxY, b.maxHeight};
  std::string state = encodeCarriedState(*ctx) + failure;
  state.append(reinterpret_cast<const char*>(values), sizeof values);
  releaseNameStore(*ctx);
  return state;
}

TEST(InstanceSummary, PassingOverMeasuresAndConvertsAsExpanding) {
  struct Case {
    const char* what;
    Groups instances;
    Groups first = line("-100.0", "-100.0", "100.0", "100.0");
  };
  const Case cases[] = {
      {"inside, twice", joined({modernInsert("PLAIN", "10.0", "10.0", {}),
                                modernInsert("PLAIN", "20.0", "20.0", {})})},
      {"across the box", joined({modernInsert("PLAIN", "10.0", "10.0", {}),
                                 modernInsert("PLAIN", "98.0", "-99.5", {})})},
      {"an array reaching out", joined({modernInsert("PLAIN", "0.0", "0.0", {}),
                                        modernInsert("PLAIN", "50.0", "50.0",
                                                     {"70", "4", "71", "3", "44", "15.0", "45",
                                                      "15.0"})})},
      {"rotated, mirrored, scaled",
       joined({modernInsert("PLAIN", "0.0", "0.0", {}),
               modernInsert("PLAIN", "30.0", "30.0", {"50", "30"}),
               modernInsert("PLAIN", "-30.0", "30.0", {"41", "-1.0"}),
               modernInsert("PLAIN", "-30.0", "-30.0", {"42", "-2.0", "50", "90"}),
               modernInsert("PLAIN", "90.0", "0.0", {"41", "3.0", "42", "3.0"}),
               modernInsert("PLAIN", "50.0", "-50.0", {"41", "0.0", "42", "0.0"})})},
      {"points and heights", joined({modernInsert("DOT", "10.0", "10.0", {}),
                                     modernInsert("DOT", "20.0", "10.0", {"43", "2.0"}),
                                     modernInsert("SLOPE", "10.0", "10.0", {}),
                                     modernInsert("SLOPE", "20.0", "20.0", {"43", "3.0"})})},
      {"styles", joined({modernInsert("PAINT", "10.0", "10.0", {}),
                         modernEntity("INSERT", "L1", "AcDbBlockReference",
                                      {"2", "PAINT", "10", "20.0", "20", "20.0"}),
                         modernEntity("INSERT", "L2", "AcDbBlockReference",
                                      {"2", "PAINT", "10", "30.0", "20", "20.0"}, {"62", "4"}),
                         modernEntity("INSERT", "0", "AcDbBlockReference",
                                      {"2", "PAINT", "10", "40.0", "20", "20.0"},
                                      {"62", "1", "6", "DASHED"})})},
      {"polylines", joined({modernInsert("LOOSE", "10.0", "10.0", {}),
                            modernInsert("LOOSE", "20.0", "20.0", {}),
                            modernInsert("SPACE", "10.0", "10.0", {}),
                            modernInsert("SPACE", "20.0", "20.0", {}),
                            modernInsert("PATH", "10.0", "10.0", {}),
                            modernInsert("PATH", "20.0", "20.0", {"50", "45"}),
                            modernInsert("PATH", "-20.0", "20.0",
                                         {"70", "3", "71", "2", "44", "9.0", "45", "9.0"}),
                            modernInsert("ARCS", "10.0", "10.0", {}),
                            modernInsert("ARCS", "20.0", "20.0", {}),
                            modernInsert("ARCS", "30.0", "30.0", {})})},
      {"nested", joined({modernInsert("OUTER", "10.0", "10.0", {}),
                         modernInsert("OUTER", "20.0", "20.0", {}),
                         modernInsert("OUTER", "30.0", "-20.0", {"41", "-1.0", "50", "30"}),
                         modernInsert("OUTER", "-30.0", "20.0", {"42", "2.5", "50", "45"}),
                         modernInsert("OUTER", "-90.0", "-90.0",
                                      {"70", "3", "71", "3", "44", "40.0", "45", "40.0"})})},
      {"handed-on values", joined({modernInsert("CORNER", "10.0", "10.0", {}),
                                   modernInsert("CORNER", "20.0", "20.0", {}),
                                   modernInsert("RING", "10.0", "10.0", {}),
                                   modernInsert("RING", "30.0", "30.0", {})})},
      {"an entity on an unknown layer", joined({modernInsert("LOST", "10.0", "10.0", {}),
                                         modernInsert("LOST", "20.0", "20.0", {})})},
      {"a failure ending the measuring", joined({modernInsert("PLAIN", "10.0", "10.0", {}),
                                                 modernInsert("BAD", "20.0", "20.0", {})})},
      {"-0 at the box's edge", joined({modernInsert("ZERO", "0.0", "0.0", {}),
                                       modernInsert("ZERO", "-0.0", "-0.0", {}),
                                       modernInsert("ZERO", "10.0", "10.0", {})}),
       line("0.0", "0.0", "100.0", "100.0")},
      {"one axis empty", joined({modernInsert("PLAIN", "10.0", "10.0", {}),
                                 modernInsert("PLAIN", "20.0", "20.0", {})}),
       line("-100.0", "1e39", "100.0", "1e39")},
  };
  for (const Case& c : cases) {
    const std::string dxf = drawing(c.instances, c.first);
    // Every value the blocks leave, as the expansion leaves it.
    const std::string last = drawing(c.instances, c.first, false);
    EXPECT_EQ(measuredState(last, true), measuredState(last, false)) << c.what;
    for (const int16_t threads : {int16_t{1}, int16_t{3}}) {
      expectSameBoxBits(measured(dxf, true, threads), measured(dxf, false, threads), c.what);
      RunSetup on;
      on.modern = true;
      on.threads = threads;
      RunSetup off = on;
      off.passOverInstances = false;
      expectSameConversions(dxf, on, off, c.what);
    }
  }
}

// The bound of a block's box carried by an instance's transform holds every
// point carried from within it: compared with the points themselves on a
// grid over the box, for awkward transforms.
TEST(InstanceSummary, CarriedCornersBoundTheCarriedPoints) {
  struct Turn {
    float scaleX, scaleY, rotation, offsetX, offsetY, baseX, baseY;
  };
  const Turn turns[] = {{1, 1, 0, 0, 0, 0, 0},        {-1, 1, 0.5f, 3, -2, 0, 0},
                        {2, -3, 1.5707964f, -0.0f, 0, 1, 1}, {1e-30f, 1e30f, 3, 1e20f, -1e20f, 0, 0},
                        {0, 0, 0, 5, 5, -0.0f, 0},    {1, 1, -0.0f, 0, -0.0f, 0, 0}};
  const float box[4] = {-1.5f, -0.0f, 2.25f, 1e-38f};  // min x, min y, max x, max y
  for (const Turn& u : turns) {
    InsertTransform t;
    t.insideBlock = 1;
    t.scaleX = u.scaleX;
    t.scaleY = u.scaleY;
    t.rotation = u.rotation;
    t.offsetX = u.offsetX;
    t.offsetY = u.offsetY;
    t.baseX = u.baseX;
    t.baseY = u.baseY;
    // The carried points' box, and a box just around it.
    ExtentBox points;
    for (int i = 0; i <= 16; ++i) {
      for (int j = 0; j <= 16; ++j) {
        float x = box[0] + (box[2] - box[0]) * static_cast<float>(i) / 16.0f;
        float y = j == 0 ? box[1] : j == 16 ? box[3] : box[1] + (box[3] - box[1]) * static_cast<float>(j) / 16.0f;
        updateRotation(t);
        transformPoint(t, x, y);
        points.take(x, y);
      }
    }
    ExtentBox around;
    around.minX = std::nextafter(points.minX, -INFINITY);
    around.minY = std::nextafter(points.minY, -INFINITY);
    around.maxX = std::nextafter(points.maxX, INFINITY);
    around.maxY = std::nextafter(points.maxY, INFINITY);
    EXPECT_TRUE(carriedInside(t, box[0], box[1], box[2], box[3], around));
    // The box of the points themselves does not hold them strictly.
    EXPECT_FALSE(carriedInside(t, box[0], box[1], box[2], box[3], points));
  }
}

}  // namespace
}  // namespace tarnovex::test
