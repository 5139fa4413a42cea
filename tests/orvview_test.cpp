// orvview: the SVG drawing of an ORV model, its projections and page fit, and
// the program's command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "tests/orv_file_fixture.h"
#include "tests/process_runner.h"
#include "tools/orv_model.h"
#include "tools/orv_reader.h"
#include "tools/svg_writer.h"
#include "tools/view_command_line.h"
#include "tools/view_projection.h"

namespace tarnovex::test {
namespace {

using tools::ViewKind;

// One start tag with its attributes. Text and nesting are not kept, and a map is enough because
// XML attributes have no order and may not repeat.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// A strict reader of the XML that orvview writes: the declaration, then one
// root element; every tag closed in order, attributes quoted and unique, no
// raw '<' or stray '&' anywhere. Returns the elements in document order, or
// sets `problem`.
std::vector<Element> readXml(const std::string& xml, std::string& problem) {
  // Each round takes the characters up to the next '<' and then one tag. A failure returns no
  // elements, and on success `problem` is left as it was, so callers pass an empty string and look
  // at it before they trust the result.
  std::vector<Element> elements;
  std::vector<std::string> open;
  size_t at = 0;
  bool rootDone = false;
  auto fail = [&](const std::string& what) {
    problem = what + " at " + std::to_string(at);
    return std::vector<Element>{};
  };
  // Moves p past the name; an empty result means that no name character stood there. The cast is
  // needed because isalnum is undefined for negative char values.
  auto nameAt = [&](size_t& p) {
    const size_t start = p;
    while (p < xml.size() && (std::isalnum(static_cast<unsigned char>(xml[p])) || xml[p] == '-' ||
                              xml[p] == ':')) {
      ++p;
    }
    return xml.substr(start, p - start);
  };
  // An '&' must begin one of XML's five named entities; a numeric reference is refused too. The
  // '<' test matters for attribute values, as text between tags ends at the first '<' anyway.
  auto entitiesOk = [](const std::string& text) {
    for (size_t amp = text.find('&'); amp != std::string::npos; amp = text.find('&', amp + 1)) {
      bool known = false;
      for (const char* e : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        known = known || text.compare(amp, std::string(e).size(), e) == 0;
      }
      if (!known) return false;
    }
    return text.find('<') == std::string::npos;
  };
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  if (xml.compare(0, declaration.size(), declaration) != 0) return fail("no XML declaration");
  at = declaration.size();
  while (at < xml.size()) {
    const size_t lt = xml.find('<', at);
    const std::string text = xml.substr(at, lt == std::string::npos ? std::string::npos : lt - at);
    if (!entitiesOk(text)) return fail("bad character data");
    // Before the root and after its end no element is open, so only blanks and line ends may stand
    // there.
    if ((open.empty()) && text.find_first_not_of(" \r\n\t") != std::string::npos) {
      return fail("text outside the root");
    }
    if (lt == std::string::npos) break;
    at = lt + 1;
    if (at < xml.size() && xml[at] == '/') {
      ++at;
      const std::string name = nameAt(at);
      // The end tag must name the innermost open element: with svg and then g open, an end tag for
      // svg is refused.
      if (open.empty() || open.back() != name) return fail("unexpected </" + name + ">");
      if (at >= xml.size() || xml[at] != '>') return fail("bad end tag");
      ++at;
      open.pop_back();
      if (open.empty()) rootDone = true;
      continue;
    }
    if (rootDone) return fail("second root element");
    Element e;
    e.name = nameAt(at);
    // XML comments, CDATA sections and processing instructions are refused here as well, since '!'
    // and '?' are not name characters.
    if (e.name.empty()) return fail("tag without a name");
    for (;;) {
      while (at < xml.size() && xml[at] == ' ') ++at;
      if (at >= xml.size()) return fail("tag not closed");
      if (xml.compare(at, 2, "/>") == 0 || xml[at] == '>') break;
      const std::string attribute = nameAt(at);
      if (attribute.empty() || xml.compare(at, 2, "=\"") != 0) return fail("bad attribute");
      at += 2;
      const size_t quote = xml.find('"', at);
      if (quote == std::string::npos) return fail("attribute not closed");
      const std::string value = xml.substr(at, quote - at);
      if (!entitiesOk(value)) return fail("bad attribute value");
      if (!e.attributes.emplace(attribute, value).second) return fail("repeated attribute");
      at = quote + 1;
    }
    const bool empty = xml[at] == '/';
    at += empty ? 2 : 1;
    if (!empty) open.push_back(e.name);
    // An empty root element has no end tag that could set rootDone, so it is set here.
    if (empty && open.empty()) rootDone = true;
    elements.push_back(std::move(e));
  }
  if (!open.empty()) return fail("<" + open.back() + "> not closed");
  if (!rootDone) return fail("no root element");
  return elements;
}

// An empty className counts elements of any class or none; with a class given, an element without
// the attribute does not count.
size_t countOf(const std::vector<Element>& elements, const std::string& name,
               const std::string& className = "") {
  size_t n = 0;
  for (const Element& e : elements) {
    const auto c = e.attributes.find("class");
    const bool classMatches =
        className.empty() || (c != e.attributes.end() && c->second == className);
    if (e.name == name && classMatches) ++n;
  }
  return n;
}

// The page points of a "points" attribute.
std::vector<std::pair<double, double>> pointsOf(const std::string& text) {
  std::vector<std::pair<double, double>> out;
  const char* at = text.data();
  const char* end = at + text.size();
  // from_chars stops at the first character that is no part of the number, so the + 1 steps over
  // the separator. After the last y it steps past the end, which ends the loop. The locale has no
  // influence on the decimal point.
  while (at < end) {
    double x = 0.0, y = 0.0;
    at = std::from_chars(at, end, x).ptr + 1;  // and the comma
    at = std::from_chars(at, end, y).ptr + 1;  // and the space
    out.emplace_back(x, y);
  }
  return out;
}

// Two chains and three faces: one face flat, one extruded upwards by 12 and
// one downwards by 3; colour codes 7, 9, 13.
const char kModelRecords[] =
    // dashed chain (0, 0, 0) - (100, 0, 0) - (100, 50, 100), colour code 7
    "00 00 00 00 00 00 37 02  64 00 00 00 00 00 37 04  64 00 32 00 64 00 37 06"
    // chain (0, 0, 100) - (0, 0, 0), colour code 13
    "00 00 00 00 64 00 0D 02  00 00 00 00 00 00 0D 06"
    // flat face (0, 0)-(10, 0)-(10, 10) at height 5, colour code 9
    "00 00 05 00 00 00 09 03  0A 00 05 00 00 00 09 05  0A 00 05 00 0A 00 09 05"
    "00 00 00 00 00 00 09 05  00 00 00 40 00 00 09 07"
    // the same face extruded by 12
    "00 00 05 00 00 00 09 03  0A 00 05 00 00 00 09 05  0A 00 05 00 0A 00 09 05"
    "0C 00 00 00 00 00 09 05  00 00 00 40 00 00 09 07"
    // and by -3
    "00 00 05 00 00 00 09 03  0A 00 05 00 00 00 09 05  0A 00 05 00 0A 00 09 05"
    "00 00 03 00 00 00 09 05  00 00 00 40 00 00 09 07";

// The records hold x, height, y in that order, and the triples noted at the two chains follow it:
// (100, 50, 100) is height 50 and y 100. The header in front supplies the eye point for
// ViewKind::Eye.
tools::OrvFile modelFile() { return tools::readOrv(converterHeader() + hexBytes(kModelRecords)); }

std::string render(const tools::OrvFile& file, ViewKind view, int size = 400) {
  const tools::Projection projection =
      tools::viewProjection(view, file.headers.empty() ? nullptr : &file.headers.front());
  // The bare '&' in the title has to be written as an entity, or readXml reports bad character
  // data in the tests that draw through this function.
  return tools::renderSvg(tools::buildModel(file.records), projection, {size, "model & view"});
}

TEST(OrvView, XmlReaderRejectsWhatIsNotWellFormed) {
  const std::string d = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  for (const std::string& xml :
       {d + "<svg><g></svg>", d + "<svg><g/>", d + "<svg a=\"1\" a=\"2\"/>", d + "<svg a=1/>",
        d + "<svg>R&D</svg>", d + "<svg/><svg/>", d + "text<svg/>", std::string("<svg/>")}) {
    SCOPED_TRACE(xml);
    std::string problem;
    readXml(xml, problem);
    EXPECT_NE(problem, "");
  }
  std::string problem;
  EXPECT_EQ(readXml(d + "<svg a=\"&amp;\"><g/>R&lt;D</svg>\n", problem).size(), 2u);
  EXPECT_EQ(problem, "");
}

TEST(OrvView, ElementsMatchTheChainsAndFacesInEveryView) {
  const tools::OrvFile file = modelFile();
  ASSERT_FALSE(file.error);
  for (const ViewKind view : {ViewKind::Top, ViewKind::Iso, ViewKind::Eye}) {
    SCOPED_TRACE(static_cast<int>(view));
    std::string problem;
    const std::vector<Element> svg = readXml(render(file, view), problem);
    // Must end the test on a failure: readXml then returns an empty vector, and front() on that is
    // undefined.
    ASSERT_EQ(problem, "");
    EXPECT_EQ(svg.front().name, "svg");
    EXPECT_EQ(countOf(svg, "polyline"), 2u);
    EXPECT_EQ(countOf(svg, "polyline", "chain"), 2u);
    EXPECT_EQ(countOf(svg, "g", "face"), 3u);
    // Each face its outline; the two extruded ones a top outline and a path
    // of vertical edges as well.
    EXPECT_EQ(countOf(svg, "polygon"), 5u);
    EXPECT_EQ(countOf(svg, "path"), 2u);
    EXPECT_EQ(countOf(svg, "title"), 1u);
  }
}

TEST(OrvView, TopViewFitsTheDrawingToThePageWithYUpwards) {
  // The chain (0, 0)-(100, 0)-(100, 100) on a page of 200 with a margin of 10.
  const tools::OrvFile file = tools::readOrv(hexBytes(
      "00 00 00 00 00 00 09 02  64 00 00 00 00 00 09 04  64 00 07 00 64 00 09 06"));
  ASSERT_FALSE(file.error);
  EXPECT_EQ(tools::pageMargin(200), 10.0);
  std::string problem;
  const std::vector<Element> svg = readXml(render(file, ViewKind::Top, 200), problem);
  ASSERT_EQ(problem, "");
  EXPECT_EQ(svg[0].attributes.at("width"), "200");
  EXPECT_EQ(svg[0].attributes.at("viewBox"), "0 0 200 200");
  ASSERT_EQ(countOf(svg, "polyline"), 1u);
  for (const Element& e : svg) {
    if (e.name == "polyline") {
      // The 100 units fill the 180 between the margins, 1.8 to the unit. Page y grows downwards,
      // so y 0 lands at 190 and y 100 at 10. The height 7 of the last point has no effect from
      // above.
      EXPECT_EQ(e.attributes.at("points"), "10,190 190,190 190,10");
    }
  }
}

TEST(OrvView, EveryViewKeepsTheDrawingInsideTheMargin) {
  const tools::OrvFile file = modelFile();
  for (const ViewKind view : {ViewKind::Top, ViewKind::Iso, ViewKind::Eye}) {
    SCOPED_TRACE(static_cast<int>(view));
    std::string problem;
    const std::vector<Element> svg = readXml(render(file, view, 400), problem);
    // The lows start at the far edge and the highs at 0, so the first point replaces them. Without
    // points they would stay there and pass both range checks; only the check for the fit would
    // fail.
    double lowX = 400, highX = 0, lowY = 400, highY = 0;
    for (const Element& e : svg) {
      if (!e.attributes.count("points")) continue;
      for (const auto& [x, y] : pointsOf(e.attributes.at("points"))) {
        lowX = std::min(lowX, x);
        highX = std::max(highX, x);
        lowY = std::min(lowY, y);
        highY = std::max(highY, y);
      }
    }
    EXPECT_GE(std::min(lowX, lowY), 20.0);
    EXPECT_LE(std::max(highX, highY), 380.0);
    // Fitted: the larger extent spans the page between the margins.
    EXPECT_TRUE((lowX == 20.0 && highX == 380.0) || (lowY == 20.0 && highY == 380.0))
        << lowX << " " << highX << " " << lowY << " " << highY;
  }
}

TEST(OrvView, ProjectionsPutTheHeightUpAndTheEyeBehindThePage) {
  const tools::Projection iso = tools::viewProjection(ViewKind::Iso, nullptr);
  // Upwards on the page, and along x to the right and away.
  EXPECT_GT(tools::project(iso, {0, 0, 100}).y, 0.0);
  // Points are given here as x, y, height, not in the order of the records, and the projected y
  // grows upwards, unlike y on the page. The tolerance allows for rounding.
  EXPECT_NEAR(tools::project(iso, {0, 0, 100}).x, 0.0, 1e-9);
  EXPECT_GT(tools::project(iso, {100, 0, 0}).x, 0.0);
  EXPECT_GT(tools::project(iso, {100, 0, 0}).y, 0.0);
  EXPECT_LT(tools::project(iso, {0, 100, 0}).x, 0.0);

  // An eye east of the centre at the same height looks west: north is on the
  // right, the height axis up.
  tools::OrvHeader header;
  header.viewCenterX = 100;
  header.viewCenterY = 50;
  header.viewSize = 20;
  header.eyeX = 3100;
  header.eyeY = 50;
  // A level line of sight needs the eye at the height of the point looked at, which is the view
  // size, 20. In the view from above, 3020 is 3000 over the same point.
  header.eyeHeight = 20;
  const tools::Projection eye = tools::viewProjection(ViewKind::Eye, &header);
  // The result is the full 100: the projection neither subtracts the view centre, whose y is 50,
  // nor shrinks with distance. Depth along the line of sight is dropped, so 100 along x gives 0
  // across the page.
  EXPECT_NEAR(tools::project(eye, {0, 100, 0}).x, 100.0, 1e-9);
  EXPECT_NEAR(tools::project(eye, {0, 0, 100}).y, 100.0, 1e-9);
  EXPECT_NEAR(tools::project(eye, {100, 0, 0}).x, 0.0, 1e-9);

  // Straight down from above: the same as the top view.
  header.eyeX = 100;
  header.eyeHeight = 3020;
  // Seen from straight above, the height axis shrinks to a point and cannot give the upward
  // direction of the page; the y axis has to take its place.
  const tools::Projection down = tools::viewProjection(ViewKind::Eye, &header);
  EXPECT_NEAR(tools::project(down, {7, 9, 100}).x, 7.0, 1e-9);
  EXPECT_NEAR(tools::project(down, {7, 9, 100}).y, 9.0, 1e-9);
}

TEST(OrvView, ColoursAndLineStylesComeFromTheRecords) {
  const char* const colours[] = {"#ff0000", "#ffff00", "#00ff00", "#00ffff",
                                 "#0000ff", "#ff00ff", "#ffffff"};
  for (int code = 7; code <= 13; ++code) EXPECT_STREQ(tools::strokeColour(code), colours[code - 7]);
  for (const int code : {0, 6, 14, 15}) EXPECT_STREQ(tools::strokeColour(code), "#808080");
  // A null pattern stands for a solid line, and style 8 gives it too. The drawing then has no dash
  // attribute, as drawn[1] with style 0 shows below.
  EXPECT_EQ(tools::dashPattern(0), nullptr);
  EXPECT_EQ(tools::dashPattern(8), nullptr);
  for (int style = 1; style <= 5; ++style) EXPECT_NE(tools::dashPattern(style), nullptr);

  std::string problem;
  const std::vector<Element> svg = readXml(render(modelFile(), ViewKind::Top), problem);
  std::vector<std::map<std::string, std::string>> drawn;
  for (const Element& e : svg) {
    // The colour of a face is on its group, so the polygons are not collected. Document order
    // gives the two chains first and then the three faces, and the indexes below rely on that.
    if (e.name == "polyline" || (e.name == "g" && e.attributes.count("class"))) {
      drawn.push_back(e.attributes);
    }
  }
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn[0].at("stroke"), "#ff0000");
  EXPECT_EQ(drawn[0].at("stroke-dasharray"), tools::dashPattern(3));
  EXPECT_EQ(drawn[1].at("stroke"), "#ffffff");
  EXPECT_EQ(drawn[1].count("stroke-dasharray"), 0u);
  EXPECT_EQ(drawn[2].at("class"), "face");
  EXPECT_EQ(drawn[2].at("stroke"), "#00ff00");
}

TEST(OrvView, CommandLine) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    std::string problem;  // first line of the message when not ok
    ViewKind view;
    int size;
  };
  const std::string usage = tools::kViewUsage;
  // The defaults are the isometric view and size 800, and options may stand before or after the
  // input name. With no words at all the message is the usage alone, so the problem is empty. 12
  // is below the smallest size, and 300px fails because of the characters after the digits. View
  // and size are not compared in the rows that fail.
  const Case cases[] = {
      {{"a.orv", "-o", "a.svg"}, true, "", ViewKind::Iso, 800},
      {{"-o", "a.svg", "--view", "top", "a.orv", "--size", "300"}, true, "", ViewKind::Top, 300},
      {{"a.orv", "-o", "a.svg", "--view", "eye"}, true, "", ViewKind::Eye, 800},
      {{}, false, "", ViewKind::Iso, 800},
      {{"a.orv"}, false, "orvview: no output file (-o FILE.svg)\n", ViewKind::Iso, 800},
      {{"-o", "a.svg"}, false, "orvview: no input file\n", ViewKind::Iso, 800},
      {{"a.orv", "-o"}, false, "orvview: -o needs a value\n", ViewKind::Iso, 800},
      {{"a.orv", "-o", "a.svg", "--view", "side"}, false,
       "orvview: unknown view side (top, iso or eye)\n", ViewKind::Iso, 800},
      {{"a.orv", "-o", "a.svg", "--size", "12"}, false,
       "orvview: the size 12 is not a whole number from 16 to 16384\n", ViewKind::Iso, 800},
      {{"a.orv", "-o", "a.svg", "--size", "300px"}, false,
       "orvview: the size 300px is not a whole number from 16 to 16384\n", ViewKind::Iso, 800},
      {{"a.orv", "b.orv", "-o", "a.svg"}, false, "orvview: more than one input file: b.orv\n",
       ViewKind::Iso, 800},
      {{"a.orv", "-o", "a.svg", "-v"}, false, "orvview: unknown option -v\n", ViewKind::Iso, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "(none)" : c.words.back());
    const tools::ViewCommandLine line = tools::parseViewCommandLine(c.words);
    EXPECT_EQ(line.ok, c.ok);
    if (!c.ok) {
      EXPECT_EQ(line.message, c.problem + usage);
      continue;
    }
    EXPECT_EQ(line.view, c.view);
    EXPECT_EQ(line.size, c.size);
    EXPECT_EQ(line.output, "a.svg");
    EXPECT_EQ(line.input, "a.orv");
  }
}

TEST(OrvView, ConvertedExampleIsDrawnWholeInEveryView) {
  ScratchDir dir;
  ASSERT_EQ(runTarnovex({std::string(TARNOVEX_SOURCE_DIR) + "/examples/house.dxf",
                         dir.file("house.orv")})
                .status,
            0);
  const tools::OrvFile file = tools::readOrv(dir.read("house.orv"));
  ASSERT_FALSE(file.error);
  size_t chainStarts = 0, faceFirsts = 0;
  for (const tools::OrvRecord& r : file.records) {
    // Adds 1 for a match and 0 otherwise. The counts agree with the drawing only while the
    // converter opens each chain with a ChainStart, since buildModel also begins a chain at a
    // ChainContinue that stands outside one.
    chainStarts += r.kind == orv::RecordKind::ChainStart;
    faceFirsts += r.kind == orv::RecordKind::FaceFirst;
  }
  // With no chains or no faces, the comparisons below could hold as 0 equals 0 and prove nothing.
  ASSERT_GT(chainStarts, 0u);
  ASSERT_GT(faceFirsts, 0u);
  for (const char* view : {"top", "iso", "eye"}) {
    SCOPED_TRACE(view);
    const ProcessResult r = runProgram(
        ORVVIEW_BINARY, {dir.file("house.orv"), "-o", dir.file("house.svg"), "--view", view});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string problem;
    const std::vector<Element> svg = readXml(dir.read("house.svg"), problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(countOf(svg, "polyline", "chain"), chainStarts);
    EXPECT_EQ(countOf(svg, "g", "face"), faceFirsts);
  }
}

TEST(OrvView, ProgramWritesTheSvgOrReportsWhyNot) {
  ScratchDir dir;
  dir.write("model.orv", converterHeader() + hexBytes(kModelRecords));
  const ProcessResult ok = runProgram(
      ORVVIEW_BINARY, {dir.file("model.orv"), "-o", dir.file("model.svg"), "--view", "eye"});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.err, "");
  std::string problem;
  const std::vector<Element> svg = readXml(dir.read("model.svg"), problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(countOf(svg, "polyline"), 2u);
  EXPECT_EQ(countOf(svg, "g", "face"), 3u);

  // Cut inside the last record: nothing is drawn.
  dir.write("cut.orv", hexBytes(kModelRecords).substr(0, 20));
  // 20 bytes are two whole records and 4 bytes of a third. orvdump still prints what it could read
  // of such a file, whereas here no output file may appear, so a partial drawing cannot pass for a
  // whole one.
  const ProcessResult cut =
      runProgram(ORVVIEW_BINARY, {dir.file("cut.orv"), "-o", dir.file("cut.svg")});
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.err, "orvview: " + dir.file("cut.orv") +
                         ": file cut inside record 2 at offset 16: 4 of 8 bytes\n");
  EXPECT_FALSE(dir.exists("cut.svg"));

  // Without a header there is no eye point; the other views still work.
  dir.write("bare.orv", hexBytes(kModelRecords));
  const ProcessResult bare = runProgram(
      ORVVIEW_BINARY, {dir.file("bare.orv"), "-o", dir.file("bare.svg"), "--view", "eye"});
  EXPECT_EQ(bare.status, 2);
  EXPECT_EQ(bare.err, "orvview: " + dir.file("bare.orv") +
                          " has no header, so no eye point: use --view top or iso\n");
  // This has to be checked before the next run, which writes the same name. That run names no view
  // and so uses the isometric one, which needs no header.
  EXPECT_FALSE(dir.exists("bare.svg"));
  const ProcessResult top =
      runProgram(ORVVIEW_BINARY, {dir.file("bare.orv"), "-o", dir.file("bare.svg")});
  EXPECT_EQ(top.status, 0);
  EXPECT_TRUE(dir.exists("bare.svg"));

  const ProcessResult usage = runProgram(ORVVIEW_BINARY, {});
  // A call without arguments prints the usage on the standard output and ends with 1, which keeps
  // it apart from the 2 for files that cannot be drawn.
  EXPECT_EQ(usage.status, 1);
  EXPECT_EQ(usage.out, tools::kViewUsage);
}

}  // namespace
}  // namespace tarnovex::test
