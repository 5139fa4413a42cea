// orvview's page: one self-contained HTML file, the model's data inline as
// JSON with base64 arrays that the page's script reads; and the choice of
// the output format on the command line.

#include "tools/page_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/orv_file_fixture.h"
#include "tests/process_runner.h"
#include "tools/base64_text.h"
#include "tools/drawing_colours.h"
#include "tools/orv_model.h"
#include "tools/orv_reader.h"
#include "tools/svg_writer.h"
#include "tools/view_command_line.h"

namespace tarnovex::test {
namespace {

using tools::Chain;
using tools::Face;
using tools::ModelPoint;
using tools::OutputFormat;

// Checks the HTML page from its building blocks up to the finished program: base64 text, the
// shared palette, the rendered page, the choice of format and a run of orvview on an example. The
// page tests render a model, cut the JSON out of the page with pageData and turn its base64 arrays
// back into numbers with words, which relies on decoded. That decoder is written here apart from
// tools::base64Text, so an encoding error cannot cancel itself out.
TEST(Base64Text, EncodesAsTheStandardSays) {
  // Lengths 0 to 6 go through each padding: two signs, one and none. The last two cases reach the
  // digits + and /, and the one with a zero byte gives its length, as a plain literal would stop
  // there.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\x00\x80", 3), "/wCA"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(tools::base64Text(bytes), text) << text;
}

// The page, the glTF materials and the SVG strokes share one palette.
TEST(DrawingColours, TheSvgStrokesAreThePalette) {
  for (const int code : {0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 256}) {
    SCOPED_TRACE(code);
    const tools::Rgb c = tools::indexColour(tools::colourIndex(code));
    // Room for the # sign, six hex digits and the closing zero.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.red, c.green, c.blue);
    EXPECT_STREQ(tools::strokeColour(code), hex);
  }
  EXPECT_STREQ(tools::indexColourName(tools::colourIndex(9)), "green");
  EXPECT_STREQ(tools::indexColourName(tools::colourIndex(1)), "grey");
}

// Gathers six bits per digit and puts out a byte as soon as eight are there. For "Zg==", Z is 25
// and g is 32, so group is 1632 with 12 bits; shifted right by 4 it gives 102, the letter f. The
// four bits left over are padding and are dropped at the = sign. Older bits may stay in group,
// since the cast keeps only the low eight.
std::string decoded(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    group = group << 6 | uint32_t(digits.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char(uint8_t(group >> bits));
    }
  }
  return out;
}

// The little-endian words of a base64 array, signed or not.
std::vector<int64_t> words(const nlohmann::json& data, const char* key, int size, bool isSigned) {
  const std::string bytes = decoded(data.at(key).get<std::string>());
  EXPECT_EQ(bytes.size() % size_t(size), 0u) << key;
  std::vector<int64_t> out;
  for (size_t i = 0; i + size_t(size) <= bytes.size(); i += size_t(size)) {
    uint64_t v = 0;
    // Goes from the last byte to the first, so that the first one ends up lowest.
    for (int k = size - 1; k >= 0; --k) v = v << 8 | uint8_t(bytes[i + size_t(k)]);
    const uint64_t sign = uint64_t(1) << (8 * size - 1);
    // With the sign bit set, two to the power of the width is taken off: in two bytes, 65436 -
    // 65536 = -100.
    out.push_back(isSigned && (v & sign) ? int64_t(v) - int64_t(sign << 1) : int64_t(v));
  }
  return out;
}

// ModelPoint holds the height between x and y; this takes them in the order the page's arrays use:
// x, y, height.
ModelPoint at(int x, int y, int height) { return ModelPoint{x, height, y}; }

// The chains differ in length and colour, and the negative coordinates and the extrusion of -3
// show whether signs survive the trip through the page.
tools::OrvModel testModel() {
  tools::OrvModel m;
  m.chains.push_back(Chain{0, {at(0, 0, 0), at(-100, 0, 0), at(100, 50, 100)}, 7, 0});
  m.chains.push_back(Chain{3, {at(1, 2, 3), at(4, 5, 6)}, 99, 0});
  m.faces.push_back(Face{5, {at(0, 0, 5), at(10, 0, 5), at(10, -10, 5)}, -3, {}, 13, 0});
  return m;
}

// The JSON inside the page's data element.
nlohmann::json pageData(const std::string& page) {
  const std::string open = "<script type=\"application/json\" id=\"orv-model\">";
  const size_t start = page.find(open);
  EXPECT_NE(start, std::string::npos);
  // The data ends at the first closing tag, as in a browser. A raw closing tag inside the JSON
  // would cut it short and make the parse fail.
  const size_t end = page.find("</script>", start);
  return nlohmann::json::parse(page.substr(start + open.size(), end - start - open.size()));
}

TEST(Page, CarriesTheModelAsTypedArrays) {
  const tools::OrvFile file = tools::readOrv(converterHeader());
  // Refers into file, which therefore has to outlive it.
  const tools::OrvHeader& header = file.headers.at(0);
  const std::string page = tools::renderPage(testModel(), &header, {"model.orv", "top", 17});
  const nlohmann::json data = pageData(page);
  EXPECT_EQ(data.at("title"), "model.orv");
  EXPECT_EQ(data.at("view"), "top");
  // The record count is the one handed to renderPage, not one worked out from the model.
  EXPECT_EQ(data.at("records"), 17);
  EXPECT_EQ(data.at("chains"), 2);
  EXPECT_EQ(data.at("faces"), 1);
  EXPECT_EQ(data.at("palette").size(), 8u);
  EXPECT_EQ(data.at("palette").at(0), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(data.at("palette").at(7), (std::vector<int>{128, 128, 128}));
  // The lengths divide the flat point array: 3 + 2 points of three numbers each make the 15
  // numbers of chainPoints.
  EXPECT_EQ(words(data, "chainLengths", 4, false), (std::vector<int64_t>{3, 2}));
  // Palette indexes, not the model's codes: 7 becomes 0, and 99 becomes 7, the grey entry.
  EXPECT_EQ(words(data, "chainColours", 1, false), (std::vector<int64_t>{0, 7}));
  // x, y, height per point.
  EXPECT_EQ(words(data, "chainPoints", 2, true),
            (std::vector<int64_t>{0, 0, 0, -100, 0, 0, 100, 50, 100, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(words(data, "faceLengths", 4, false), (std::vector<int64_t>{3}));
  EXPECT_EQ(words(data, "faceColours", 1, false), (std::vector<int64_t>{6}));
  EXPECT_EQ(words(data, "faceExtrusions", 4, true), (std::vector<int64_t>{-3}));
  EXPECT_EQ(words(data, "facePoints", 2, true),
            (std::vector<int64_t>{0, 0, 5, 10, 0, 5, 10, -10, 5}));
  // From the view centre to the eye point.
  EXPECT_EQ(data.at("eye"),
            (std::vector<int>{header.eyeX - header.viewCenterX, header.eyeY - header.viewCenterY,
                              header.eyeHeight - header.viewSize}));
  // Without a header there is no eye point, and the page says so with null.
  EXPECT_TRUE(pageData(tools::renderPage(testModel(), nullptr, {})).at("eye").is_null());
}

TEST(Page, IsOneFileThatLoadsNothing) {
  const std::string page = tools::renderPage(testModel(), nullptr, {"m.orv", "iso", 9});
  EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
  // Texts that would show the page fetching something from elsewhere, and two names that must not
  // be left in the finished page.
  for (const char* outside : {"http:", "https:", "//cdn", " src=", "<link", "@import", "fetch(",
                              "XMLHttpRequest", "import(", "ORV_MODEL_JSON", "ORV_PAGE_SCRIPT"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  EXPECT_NE(page.find("getContext(\"webgl\""), std::string::npos);
  EXPECT_NE(page.find("<canvas id=\"view\">"), std::string::npos);
  for (const char* button : {"top", "iso", "eye", "fit"}) {
    EXPECT_NE(page.find(std::string("<button id=\"") + button + "\""), std::string::npos);
  }
}

// A file name may hold anything: it stays inside the data element and comes
// back as text.
TEST(Page, TitleCannotBreakOutOfTheData) {
  // The byte FF cannot occur in UTF-8; it comes back as the replacement character, EF BF BD.
  const std::string title = "a</script><script>alert(1)</script>\xff.orv";
  const std::string page = tools::renderPage({}, nullptr, {title, "iso", 0});
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  EXPECT_EQ(page.find("</script><script>alert"), std::string::npos);
  EXPECT_EQ(pageData(page).at("title"), "a</script><script>alert(1)</script>\xef\xbf\xbd.orv");
}

TEST(OrvView, OutputFormatFromTheOptionOrTheExtension) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    OutputFormat format;
    std::string problem;
  };
  // The option wins over the extension, wherever it stands. An extension counts in either case and
  // only in the file name, so dir.glb/picture is SVG, as is an extension not known. The option
  // itself takes just the four names: htm is refused there, though a file may end in it.
  const Case cases[] = {
      {{"a.orv", "-o", "a.svg"}, true, OutputFormat::Svg, ""},
      {{"a.orv", "-o", "a.gltf"}, true, OutputFormat::Gltf, ""},
      {{"a.orv", "-o", "a.glb"}, true, OutputFormat::Glb, ""},
      {{"a.orv", "-o", "a.html"}, true, OutputFormat::Html, ""},
      {{"a.orv", "-o", "a.HTM"}, true, OutputFormat::Html, ""},
      {{"a.orv", "-o", "dir.glb/picture"}, true, OutputFormat::Svg, ""},
      {{"a.orv", "-o", "a.png"}, true, OutputFormat::Svg, ""},
      {{"a.orv", "-o", "a.svg", "--format", "glb"}, true, OutputFormat::Glb, ""},
      {{"--format", "html", "a.orv", "-o", "a.glb"}, true, OutputFormat::Html, ""},
      {{"a.orv", "-o", "a.glb", "--format", "svg"}, true, OutputFormat::Svg, ""},
      {{"a.orv", "-o", "a.x", "--format", "png"},
       false,
       OutputFormat::Svg,
       "orvview: unknown format png (svg, gltf, glb or html)\n"},
      {{"a.orv", "-o", "a.x", "--format", "htm"},
       false,
       OutputFormat::Svg,
       "orvview: unknown format htm (svg, gltf, glb or html)\n"},
      {{"a.orv", "-o", "a.x", "--format"},
       false,
       OutputFormat::Svg,
       "orvview: --format needs a value\n"},
  };
  for (const Case& c : cases) {
    // Each case has at least three words; the fifth is there only in some.
    SCOPED_TRACE(c.words[2] + (c.words.size() > 4 ? " " + c.words[4] : ""));
    const tools::ViewCommandLine line = tools::parseViewCommandLine(c.words);
    EXPECT_EQ(line.ok, c.ok);
    // The format matters only for an accepted line; a refused one has to give its problem followed
    // by the usage text.
    if (c.ok)
      EXPECT_EQ(line.format, c.format);
    else
      EXPECT_EQ(line.message, c.problem + tools::kViewUsage);
  }
}

TEST(OrvView, ProgramWritesThePageOfTheExample) {
  ScratchDir dir;
  // Stops the test on failure, since the steps below read the ORV file written here.
  ASSERT_EQ(
      runTarnovex({std::string(TARNOVEX_SOURCE_DIR) + "/examples/house.dxf", dir.file("house.orv")})
          .status,
      0);
  const tools::OrvFile file = tools::readOrv(dir.read("house.orv"));
  const ProcessResult r = runProgram(
      ORVVIEW_BINARY, {dir.file("house.orv"), "-o", dir.file("house.html"), "--view", "eye"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const nlohmann::json data = pageData(dir.read("house.html"));
  // The expected counts come from the same ORV file, so they follow the example drawing if it
  // changes.
  const tools::OrvModel model = tools::buildModel(file.records);
  // The title is the path as given on the command line, directories included.
  EXPECT_EQ(data.at("title"), dir.file("house.orv"));
  EXPECT_EQ(data.at("view"), "eye");
  EXPECT_EQ(data.at("records"), file.records.size());
  EXPECT_EQ(data.at("chains"), model.chains.size());
  EXPECT_EQ(data.at("faces"), model.faces.size());
  EXPECT_EQ(words(data, "chainLengths", 4, false).size(), model.chains.size());
  EXPECT_EQ(words(data, "faceExtrusions", 4, true).size(), model.faces.size());
}

}  // namespace
}  // namespace tarnovex::test
