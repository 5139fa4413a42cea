// While a drawing without extents is measured, the outline pieces and arcs of
// a polyline of the drawing itself whose points all lie strictly inside the
// box measured so far are not computed; its joins and state are. The box
// (every bit, -0 and 0 included) and the conversion on it are those of
// computing every piece: POLYLINE and LWPOLYLINE inside, across and touching
// the box's edges, with widths, bulges of both signs, arcs following arcs,
// closed, on tilted planes, with stray vertices, at -0, with huge values, and
// many at random.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/measuring_fixture.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

Groups line(const std::string& x0, const std::string& y0, const std::string& x1,
            const std::string& y1) {
  return modernEntity("LINE", "0", "AcDbLine",
                      {"10", x0, "20", y0, "30", "0.0", "11", x1, "21", y1, "31", "0.0"});
}

// A vertex: its point and the groups after it (40, 41, 42).
struct Vertex {
  std::string x, y;
  Groups groups;
};

// A 2D POLYLINE with its VERTEX entities and SEQEND; `header` after the
// flags (40, 41, 39, 210, ...).
Groups polyline(const std::string& flags, const Groups& header, const std::vector<Vertex>& vertices) {
  Groups all = modernEntity("POLYLINE", "0", "AcDb2dPolyline",
                            joined({{"66", "1", "10", "0.0", "20", "0.0", "30", "0.0", "70", flags}, header}));
  for (const Vertex& v : vertices) {
    const Groups g = modernEntity("VERTEX", "0", "AcDbVertex",
                                  joined({{"100", "AcDb2dVertex", "10", v.x, "20", v.y, "30", "0.0"}, v.groups}));
    all.insert(all.end(), g.begin(), g.end());
  }
  const Groups end = modernEntity("SEQEND", "0", "AcDbEntity", {});
  all.insert(all.end(), end.begin(), end.end());
  return all;
}

// The LWPOLYLINE of the same vertices; `header` after the flags (43, 38, ...),
// `after` behind the vertices (210, ...).
Groups lwpolyline(const std::string& flags, const Groups& header, const std::vector<Vertex>& vertices,
                  const Groups& after = {}) {
  Groups g = {"90", std::to_string(vertices.size()), "70", flags};
  g.insert(g.end(), header.begin(), header.end());
  for (const Vertex& v : vertices) {
    g.insert(g.end(), {"10", v.x, "20", v.y});
    g.insert(g.end(), v.groups.begin(), v.groups.end());
  }
  g.insert(g.end(), after.begin(), after.end());
  return modernEntity("LWPOLYLINE", "0", "AcDbPolyline", g);
}

// The same vertices as POLYLINE and as LWPOLYLINE, open and closed.
Groups bothKinds(const Groups& header, const std::vector<Vertex>& vertices) {
  return joined({polyline("0", header, vertices), polyline("1", header, vertices),
                 lwpolyline("0", {}, vertices), lwpolyline("1", {}, vertices)});
}

void expectSameMeasureAndBytes(const Groups& entities, const std::string& what) {
  expectSameWithSwitchOnAndOff(lfText(modernDrawing(entities, {{"0", 7}}, {}, 0.0)),
                               {&MeasureSetup::passOverPolylines, &RunSetup::passOverPolylines},
                               what);
}

TEST(MeasuredPolylines, PassingOverMeasuresAndConvertsAsComputing) {
  struct Case {
    const char* what;
    Groups entities;
  };
  const Groups box = line("-100.0", "-100.0", "100.0", "100.0");
  const std::vector<Vertex> thin = {{"0.0", "0.0", {}},
                                    {"20.0", "5.0", {"42", "0.5"}},
                                    {"30.0", "30.0", {"42", "-1.5"}},
                                    {"-10.0", "40.0", {}},
                                    {"-20.0", "-30.0", {"42", "0.2"}}};
  const std::vector<Vertex> wide = {{"0.0", "0.0", {"40", "2.0", "41", "6.0"}},
                                    {"20.0", "5.0", {"40", "6.0", "41", "1.0", "42", "0.7"}},
                                    {"30.0", "30.0", {"40", "1.0", "41", "4.0", "42", "-0.9"}},
                                    {"-10.0", "40.0", {"40", "3.0", "41", "3.0", "42", "1.2"}},
                                    {"-20.0", "-30.0", {"40", "0.0", "41", "5.0"}}};
  // Arcs following arcs, wide, of both signs: each joins the next on its
  // centre line.
  const std::vector<Vertex> arcs = {{"0.0", "0.0", {"42", "0.6"}},
                                    {"20.0", "0.0", {"42", "-0.4"}},
                                    {"40.0", "10.0", {"42", "1.0"}},
                                    {"40.0", "40.0", {"42", "-2.0"}},
                                    {"10.0", "40.0", {"42", "0.3"}}};
  // Reaching the edges: a wide arc bulging past 100, a width past -100, a
  // vertex on the edge.
  const std::vector<Vertex> edges = {{"90.0", "0.0", {"40", "4.0", "41", "4.0", "42", "0.5"}},
                                     {"90.0", "50.0", {"40", "25.0", "41", "0.0"}},
                                     {"-80.0", "-95.0", {"40", "12.0", "41", "12.0"}},
                                     {"-100.0", "20.0", {"42", "1.0"}},
                                     {"-60.0", "20.0", {}}};
  const Case cases[] = {
      {"thin, inside", joined({box, bothKinds({}, thin)})},
      {"wide, inside", joined({box, bothKinds({}, wide)})},
      {"constant width", joined({box, polyline("0", {"40", "3.0", "41", "3.0"}, thin),
                                 polyline("1", {"40", "3.0", "41", "7.0"}, thin),
                                 lwpolyline("0", {"43", "3.0"}, thin), lwpolyline("1", {"43", "250.0"}, thin)})},
      {"arcs following arcs", joined({box, bothKinds({"40", "4.0", "41", "2.0"}, arcs),
                                      lwpolyline("1", {"43", "5.0"}, arcs), bothKinds({}, arcs)})},
      {"across and touching the edges", joined({box, bothKinds({}, edges)})},
      {"beyond", joined({box, bothKinds({"40", "1.0", "41", "1.0"},
                                        {{"0.0", "0.0", {"42", "3.0"}}, {"99.0", "99.0", {"42", "-3.0"}},
                                         {"150.0", "0.0", {}}})})},
      {"the edge at -0 and 0",
       joined({line("0.0", "0.0", "100.0", "100.0"),
               bothKinds({}, {{"-0.0", "50.0", {"42", "1.0"}}, {"-0.0", "60.0", {}}, {"5.0", "5.0", {"42", "-1.0"}}}),
               bothKinds({"40", "0.0", "41", "0.0"},
                         {{"10.0", "-0.0", {"40", "0.0", "41", "4.0"}}, {"20.0", "0.0", {}}}),
               line("-0.0", "-0.0", "10.0", "10.0"),
               bothKinds({}, {{"50.0", "50.0", {"40", "10.0", "41", "0.0", "42", "0.5"}}, {"60.0", "50.0", {}}})})},
      {"on tilted planes",
       joined({box, polyline("0", {"210", "0.0", "220", "0.0", "230", "-1.0"}, wide),
               polyline("1", {"210", "0.0", "220", "1.0", "230", "1.0"}, thin),
               lwpolyline("0", {"43", "2.0"}, arcs, {"210", "0.0", "220", "0.0", "230", "-1.0"}),
               lwpolyline("1", {}, wide, {"210", "1.0", "220", "0.0", "230", "1.0"})})},
      {"stray vertices and empty polylines",
       joined({box, modernEntity("VERTEX", "0", "AcDbVertex", {"10", "500.0", "20", "500.0", "42", "1.0"}),
               polyline("0", {}, {}), polyline("1", {}, {{"5.0", "5.0", {"42", "1.0"}}}),
               polyline("0", {}, {{"5.0", "5.0", {"40", "3.0", "41", "3.0", "42", "-1.0"}}}),
               bothKinds({}, {{"5.0", "5.0", {"42", "1.0"}}, {"5.0", "5.0", {"42", "1.0"}}, {"6.0", "5.0", {}}}),
               modernEntity("VERTEX", "0", "AcDbVertex", {"10", "-500.0", "20", "1.0"}),
               modernEntity("SEQEND", "0", "AcDbEntity", {})})},
      {"huge and tiny values",
       joined({box, bothKinds({}, {{"0.0", "0.0", {"40", "1e38", "41", "1e38", "42", "0.5"}}, {"1.0", "0.0", {}}}),
               bothKinds({}, {{"0.0", "0.0", {"42", "1e30"}}, {"1.0", "1.0", {"42", "1e-30"}}, {"2.0", "1.0", {}}}),
               bothKinds({}, {{"0.0", "0.0", {"40", "-4.0", "41", "-9.0", "42", "-0.5"}}, {"10.0", "0.0", {}}}),
               bothKinds({}, {{"0.0", "0.0", {"40", "1e-40", "41", "0.0", "42", "0.9"}}, {"1e-39", "0.0", {}}})})},
      {"before any point", joined({bothKinds({}, wide), box})},
  };
  for (const Case& c : cases) expectSameMeasureAndBytes(c.entities, c.what);

  // Each corner of a wide straight segment in turn the only point past the
  // edge, the widths at either end, the segment either way.
  for (const bool reversed : {false, true}) {
    for (const bool atStart : {false, true}) {
      const std::string from = reversed ? "50.0" : "0.0";
      const std::string to = reversed ? "0.0" : "50.0";
      const Groups widths = atStart ? Groups{"40", "30.0", "41", "0.0"} : Groups{"40", "0.0", "41", "30.0"};
      expectSameMeasureAndBytes(joined({box, lwpolyline("0", {}, {{from, "90.0", widths}, {to, "90.0", {}}})}),
                                std::string("one corner beyond, ") + (reversed ? "reversed" : "forward") +
                                    (atStart ? ", at the start" : ", at the end"));
    }
  }

  // A wide half circle whose end pair alone reaches past the edge: the
  // pieces between its ends lie inside.
  const Groups narrowBox = line("-100.0", "-68.0", "100.0", "68.0");
  for (const char* bulge : {"1.0", "-1.0"}) {
    for (const bool atStart : {false, true}) {
      const Groups widths = atStart ? Groups{"40", "120.0", "41", "0.0", "42", bulge}
                                    : Groups{"40", "0.0", "41", "120.0", "42", bulge};
      expectSameMeasureAndBytes(joined({narrowBox, lwpolyline("0", {}, {{"0.0", "-10.0", widths}, {"0.0", "10.0", {}}})}),
                                std::string("a wide end beyond, bulge ") + bulge + (atStart ? ", at the start" : ", at the end"));
    }
  }
}

TEST(MeasuredPolylines, PassingOverManyAtRandomMeasuresAsComputing) {
  std::mt19937 random(11);
  const auto number = [&](int below) {
    return std::to_string(static_cast<int>(random() % static_cast<uint32_t>(below)) - below / 2) + "." +
           std::to_string(random() % 10);
  };
  Groups entities = line("-150.0", "-150.0", "150.0", "150.0");
  for (int i = 0; i < 120; ++i) {
    std::vector<Vertex> vertices;
    const int count = 2 + static_cast<int>(random() % 6);
    for (int k = 0; k < count; ++k) {
      Vertex v{number(300), number(300), {}};
      if (random() % 2 == 0) v.groups.insert(v.groups.end(), {"40", number(20), "41", number(20)});
      if (random() % 2 == 0) v.groups.insert(v.groups.end(), {"42", number(6)});
      vertices.push_back(v);
    }
    const std::string flags = random() % 2 == 0 ? "0" : "1";
    const Groups next = random() % 2 == 0 ? polyline(flags, {}, vertices) : lwpolyline(flags, {}, vertices);
    entities.insert(entities.end(), next.begin(), next.end());
  }
  expectSameMeasureAndBytes(entities, "at random");
}

}  // namespace
}  // namespace tarnovex::test
