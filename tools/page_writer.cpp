#include "tools/page_writer.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "tools/base64_text.h"
#include "tools/drawing_colours.h"
#include "tools/page/page_sources.h"

namespace tarnovex::tools {

namespace {

// Little-endian arrays, as the page's typed arrays read them.
class Bytes {
 public:
  void u8(int v) { text_ += char(uint8_t(v)); }
  void i16(int v) { word(uint32_t(v), 2); }
  void i32(int64_t v) { word(uint32_t(v), 4); }
  void point(const ModelPoint& p) {
    i16(p.x);
    i16(p.y);
    i16(p.height);
  }
  std::string base64() const { return base64Text(text_); }

 private:
  void word(uint32_t v, int size) {
    for (int k = 0; k < size; ++k) text_ += char(uint8_t(v >> (8 * k)));
  }
  std::string text_;
};

void replaceOnce(std::string& text, std::string_view marker, const std::string& by) {
  const size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), by);
}

}  // namespace

std::string pageModelJson(const OrvModel& model, const OrvHeader* header,
                          const PageOptions& options) {
  Bytes chainLengths, chainColours, chainPoints;
  for (const Chain& c : model.chains) {
    chainLengths.i32(int64_t(c.points.size()));
    chainColours.u8(colourIndex(c.colourCode));
    for (const ModelPoint& p : c.points) chainPoints.point(p);
  }
  Bytes faceLengths, faceColours, faceExtrusions, facePoints;
  for (const Face& f : model.faces) {
    faceLengths.i32(int64_t(f.corners.size()));
    faceColours.u8(colourIndex(f.colourCode));
    faceExtrusions.i32(f.extrusion);
    for (const ModelPoint& p : f.corners) facePoints.point(p);
  }
  nlohmann::json palette = nlohmann::json::array();
  for (int i = 0; i < kDrawingColours; ++i) {
    const Rgb c = indexColour(i);
    palette.push_back({c.red, c.green, c.blue});
  }
  nlohmann::json data = {
      {"title", options.title},
      {"view", options.view},
      {"records", options.records},
      {"chains", model.chains.size()},
      {"faces", model.faces.size()},
      {"palette", palette},
      {"chainLengths", chainLengths.base64()},
      {"chainColours", chainColours.base64()},
      {"chainPoints", chainPoints.base64()},
      {"faceLengths", faceLengths.base64()},
      {"faceColours", faceColours.base64()},
      {"faceExtrusions", faceExtrusions.base64()},
      {"facePoints", facePoints.base64()},
  };
  data["eye"] = nullptr;
  if (header) {
    // From the view centre (x, y, the view size as height) to the eye point.
    data["eye"] = {header->eyeX - header->viewCenterX, header->eyeY - header->viewCenterY,
                   header->eyeHeight - header->viewSize};
  }
  // ASCII only, a file name that is not UTF-8 shown with replacement marks,
  // and no '<' (only in strings, so written as \u003c) that could end the
  // script element early or change how the browser reads it.
  const std::string dumped = data.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  std::string json;
  for (const char c : dumped) {
    if (c == '<')
      json += "\\u003c";
    else
      json += c;
  }
  return json;
}

std::string renderPage(const OrvModel& model, const OrvHeader* header, const PageOptions& options) {
  std::string page = pageHtml();
  replaceOnce(page, "ORV_PAGE_SCRIPT", pageScript());
  // After the script, so that nothing in the model's data is taken for a marker.
  replaceOnce(page, "ORV_MODEL_JSON", pageModelJson(model, header, options));
  return page;
}

}  // namespace tarnovex::tools
