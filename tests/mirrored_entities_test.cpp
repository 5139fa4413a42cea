// -M: entities whose extrusion direction is (0, 0, -1), as mirroring leaves
// them, are drawn as the mirror image they show (other directions: in their
// own plane, tests/tilted_plane_test.cpp).

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "entities/plane_mirror.h"
#include "tests/modern_fixture.h"

namespace tarnovex::test {
namespace {

// Appended to an entity's groups, this turns its plane over: x in that plane runs against the
// drawing's x, and elevation and thickness point down.
const Groups kDown = {"210", "0.0", "220", "0.0", "230", "-1.0"};

// Takes the first list by value, so constants such as kDown stay unchanged when they are extended.
Groups with(Groups groups, const Groups& more) {
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}

// A POLYLINE with these header groups and vertices (x, y, bulge).
Groups polyline(const Groups& header, const std::vector<std::array<std::string, 3>>& vertices) {
  // The extrusion stands in the header only; the vertices carry none, so the reader has to apply
  // the header's direction to each of them.
  Groups g = modernEntity("POLYLINE", "0", "AcDb2dPolyline",
                          with({"66", "1", "10", "0.0", "20", "0.0", "30", "0.0"}, header));
  for (const auto& [x, y, bulge] : vertices) {
    const Groups v = modernEntity("VERTEX", "0", "AcDbVertex",
                                  {"100", "AcDb2dVertex", "10", x, "20", y, "30", "0.0", "42", bulge});
    g.insert(g.end(), v.begin(), v.end());
  }
  const Groups seqend = modernEntity("SEQEND", "0", "AcDbEntity", {});
  // One group is two strings, code and value, so this drops the last group. It relies on
  // modernEntity ending with the subclass marker when it is given no further groups.
  g.insert(g.end(), seqend.begin(), seqend.end() - 2);  // SEQEND has no subclass of its own
  return g;
}

// An LWPOLYLINE with these groups before its vertices, the vertices, then `after`.
Groups lwpolyline(const Groups& before, const std::vector<std::array<std::string, 3>>& vertices,
                  const Groups& after = {}) {
  // The vertex count is taken from the list, so the two agree. Groups in `after` reach the reader
  // when all vertices have been read, which lets a case put the extrusion last.
  Groups g = with({"90", std::to_string(vertices.size())}, before);
  for (const auto& [x, y, bulge] : vertices) g.insert(g.end(), {"10", x, "20", y, "42", bulge});
  return modernEntity("LWPOLYLINE", "0", "AcDbPolyline", with(g, after));
}

// The shapes are lopsided in x and y, such as the line from (0, 0) to (100, 40), so a wrong sign
// of a scale or of the rotation moves the result. The arc's elevation and the solid's thickness
// make the sign of the z scale count too.
const Groups kBlock = modernBlock(
    "B", joined({
             modernEntity("LINE", "0", "AcDbLine",
                          {"10", "0.0", "20", "0.0", "30", "0.0", "11", "100.0", "21", "40.0", "31", "0.0"}),
             modernEntity("ARC", "0", "AcDbCircle",
                          {"38", "5.0", "10", "50.0", "20", "0.0", "30", "0.0", "40", "30.0", "100",
                           "AcDbArc", "50", "0.0", "51", "120.0"}),
             modernEntity("SOLID", "0", "AcDbTrace",
                          {"39", "20.0", "10", "0.0", "20", "0.0", "11", "30.0", "21", "0.0", "12",
                           "0.0", "22", "20.0", "13", "30.0", "23", "20.0"}),
         }));

// Seen from above, x in the mirrored plane changes sign and y stays. An angle a becomes 180 - a,
// and the two ends of an arc swap to keep its direction: 30 to 120 becomes 60 to 150, and 300 to
// 60 becomes 120 to 240 (180 - 300 = -120, which is 240). Elevation and thickness change sign. A
// LINE or POINT is already given in drawing coordinates, so only its thickness turns.
TEST(Mirrored, DrawnAsTheEquivalentEntityInDrawingCoordinates) {
  struct Case {
    const char* what;
    Groups mirrored;
    Groups drawn;
  };
  // For the INSERT, negating x after scaling by (2, 3) and turning by 30 degrees gives -2x cos 30
  // + 3y sin 30, with y unchanged. Scales (-2, 3) and a turn of -30 give the same, so the x scale,
  // rotation and column spacing change sign while the y scale and row spacing stay. Bulges change
  // sign because a mirror reverses the turn of an arc. The plain POLYLINE after the mirrored one
  // must come out unmirrored: the extrusion may not carry over to the next entity.
  const Case cases[] = {
      {"ARC: centre x and angles",
       modernEntity("ARC", "0", "AcDbCircle",
                    with({"10", "-500.0", "20", "200.0", "30", "0.0", "40", "100.0"},
                         with(kDown, {"100", "AcDbArc", "50", "30.0", "51", "120.0"}))),
       modernEntity("ARC", "0", "AcDbCircle",
                    {"10", "500.0", "20", "200.0", "40", "100.0", "100", "AcDbArc", "50", "60.0",
                     "51", "150.0"})},
      {"ARC across 0 degrees",
       modernEntity("ARC", "0", "AcDbCircle",
                    with({"10", "-500.0", "20", "200.0", "40", "100.0", "50", "300.0", "51", "60.0"},
                         kDown)),
       modernEntity("ARC", "0", "AcDbCircle",
                    {"10", "500.0", "20", "200.0", "40", "100.0", "50", "120.0", "51", "240.0"})},
      {"CIRCLE: elevation and thickness downwards",
       modernEntity("CIRCLE", "0", "AcDbCircle",
                    with({"38", "30.0", "39", "50.0", "10", "-500.0", "20", "200.0", "40", "100.0"}, kDown)),
       modernEntity("CIRCLE", "0", "AcDbCircle",
                    {"38", "-30.0", "39", "-50.0", "10", "500.0", "20", "200.0", "40", "100.0"})},
      {"LINE: drawing coordinates, thickness downwards",
       modernEntity("LINE", "0", "AcDbLine",
                    with({"39", "40.0", "10", "10.0", "20", "0.0", "11", "300.0", "21", "50.0"}, kDown)),
       modernEntity("LINE", "0", "AcDbLine",
                    {"39", "-40.0", "10", "10.0", "20", "0.0", "11", "300.0", "21", "50.0"})},
      {"POINT: thickness downwards",
       modernEntity("POINT", "0", "AcDbPoint", with({"39", "40.0", "10", "10.0", "20", "70.0"}, kDown)),
       modernEntity("POINT", "0", "AcDbPoint", {"39", "-40.0", "10", "10.0", "20", "70.0"})},
      {"SOLID: every corner",
       modernEntity("SOLID", "0", "AcDbTrace",
                    with({"38", "5.0", "39", "20.0", "10", "-10.0", "20", "0.0", "11", "-300.0",
                          "21", "0.0", "12", "-10.0", "22", "80.0", "13", "-250.0", "23", "90.0"},
                         kDown)),
       modernEntity("SOLID", "0", "AcDbTrace",
                    {"38", "-5.0", "39", "-20.0", "10", "10.0", "20", "0.0", "11", "300.0", "21",
                     "0.0", "12", "10.0", "22", "80.0", "13", "250.0", "23", "90.0"})},
      {"TRACE: every corner",
       modernEntity("TRACE", "0", "AcDbTrace",
                    with({"10", "-10.0", "20", "0.0", "11", "-300.0", "21", "0.0", "12", "-10.0",
                          "22", "80.0", "13", "-300.0", "23", "80.0"},
                         kDown)),
       modernEntity("TRACE", "0", "AcDbTrace",
                    {"10", "10.0", "20", "0.0", "11", "300.0", "21", "0.0", "12", "10.0", "22",
                     "80.0", "13", "300.0", "23", "80.0"})},
      {"INSERT: x and z scales, rotation, columns",
       modernEntity("INSERT", "0", "AcDbBlockReference",
                    with({"2", "B", "10", "-1000.0", "20", "200.0", "30", "0.0", "41", "2.0", "42",
                          "3.0", "43", "1.0", "50", "30.0", "70", "2", "71", "2", "44", "400.0",
                          "45", "300.0"},
                         kDown)),
       modernEntity("INSERT", "0", "AcDbBlockReference",
                    {"2", "B", "10", "1000.0", "20", "200.0", "41", "-2.0", "42", "3.0", "43",
                     "-1.0", "50", "-30.0", "70", "2", "71", "2", "44", "-400.0", "45", "300.0"})},
      {"POLYLINE: vertices and bulges, elevation and thickness",
       joined({polyline(with({"38", "10.0", "39", "5.0", "40", "8.0", "41", "8.0"}, kDown),
                        {{{"-100.0", "0.0", "0.0"}}, {{"-400.0", "0.0", "0.5"}}, {{"-400.0", "300.0", "0.0"}}}),
               polyline({}, {{{"0.0", "500.0", "0.0"}}, {{"200.0", "500.0", "0.0"}}})}),
       joined({polyline({"38", "-10.0", "39", "-5.0", "40", "8.0", "41", "8.0"},
                        {{{"100.0", "0.0", "0.0"}}, {{"400.0", "0.0", "-0.5"}}, {{"400.0", "300.0", "0.0"}}}),
               polyline({}, {{{"0.0", "500.0", "0.0"}}, {{"200.0", "500.0", "0.0"}}})})},
      {"closed LWPOLYLINE: extrusion after the vertices",
       lwpolyline({"70", "1", "43", "6.0", "38", "10.0", "39", "5.0"},
                  {{{"-100.0", "0.0", "0.0"}}, {{"-400.0", "0.0", "-0.3"}}, {{"-400.0", "300.0", "1.0"}}},
                  kDown),
       lwpolyline({"70", "1", "43", "6.0", "38", "-10.0", "39", "-5.0"},
                  {{{"100.0", "0.0", "0.0"}}, {{"400.0", "0.0", "0.3"}}, {{"400.0", "300.0", "-1.0"}}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The block is passed in each case, though only the INSERT refers to it. This side has no
    // extrusion groups, so it serves as the reference for the mirrored one.
    const std::vector<Record> drawn = modernRecords(c.drawn, {{"0", 7}}, kBlock);
    // Without this check, two conversions that both drew nothing would pass as equal.
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(modernRecords(c.mirrored, {{"0", 7}}, kBlock), drawn);
  }
}

// The test above compares two conversions with each other; this one fixes the records themselves,
// so an error common to both sides shows here.
TEST(Mirrored, ArcSeenFromBelow) {
  // Centre (-500, 200) of the mirrored plane, 0 to 90 degrees: the arc from
  // 90 to 180 degrees around (500, 200).
  RunSetup setup = modernScale();
  // Two segments for this quarter circle give three records: both ends and the point halfway, at
  // 135 degrees.
  setup.settings.circleSegments = 2;
  // The halfway point is 500 - 100 cos 45 = 429.3 and 200 + 100 sin 45 = 270.7, expected as 429
  // and 271. The arc starts at (500, 300) and ends at (400, 200).
  EXPECT_EQ(modernRecords(modernEntity("ARC", "0", "AcDbCircle",
                                       with({"10", "-500.0", "20", "200.0", "40", "100.0", "50",
                                             "0.0", "51", "90.0"},
                                            kDown)),
                          {{"0", 7}}, {}, setup),
            (std::vector<Record>{rec(500, 0, 300, 2, 0, 13), rec(429, 0, 271, 4, 0, 13),
                                 rec(400, 0, 200, 6, 0, 13)}));
}

// With the switch off the centre keeps x = -500 and the angles stay 0 to 90, the same as when no
// extrusion is given.
TEST(Mirrored, WithoutTheSwitchTheExtrusionIsIgnored) {
  const Groups arc = {"0", "ARC", "8", "0", "10", "-500", "20", "200", "40", "100", "50", "0", "51",
                      "90", "210", "0", "220", "0", "230", "-1"};
  Groups up = arc;
  // Removes the last six strings, which are the three extrusion groups 210, 220 and 230. They have
  // to stay at the end of `arc` for this to leave the rest whole.
  up.resize(up.size() - 6);
  EXPECT_EQ(entityRecords(arc), entityRecords(up));
}

// The near misses cover names cut short, lengthened, in lower case, and of the right length with
// one wrong byte (SOLIE, VERTEY). "ARC\0" is built with its length of 4, as the plain literal
// would end at the zero byte and be the valid ARC. Other does not mean an invalid name: 3DFACE and
// SPLINE are real entity types that this lookup does not tell apart.
TEST(Mirrored, EntityTypesByName) {
  // Names are matched exactly: length and every byte.
  const std::pair<std::string, EntityType> cases[] = {
      {"LINE", EntityType::Line},          {"POINT", EntityType::Point},
      {"CIRCLE", EntityType::Circle},      {"ARC", EntityType::Arc},
      {"TRACE", EntityType::Trace},        {"SOLID", EntityType::Solid},
      {"INSERT", EntityType::Insert},      {"POLYLINE", EntityType::Polyline},
      {"LWPOLYLINE", EntityType::LwPolyline}, {"VERTEX", EntityType::Vertex},
      {"ELLIPSE", EntityType::Ellipse},    {"BLOCK", EntityType::Block},
      {"", EntityType::Other},             {"LIN", EntityType::Other},
      {"LINES", EntityType::Other},        {"line", EntityType::Other},
      {"ARCS", EntityType::Other},         {"AR", EntityType::Other},
      {"POLYLINES", EntityType::Other},    {"WPOLYLINE", EntityType::Other},
      {"BLOCKS", EntityType::Other},       {"SOLIE", EntityType::Other},
      {"VERTEY", EntityType::Other},       {"3DFACE", EntityType::Other},
      {std::string("ARC\0", 4), EntityType::Other}, {"SPLINE", EntityType::Other},
  };
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(entityType(name), type);
  }
}

}  // namespace
}  // namespace tarnovex::test
