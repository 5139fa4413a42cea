/*
 * Turns a model into SVG text in two passes over its points. The first projects every chain point
 * and face corner, lifted corners included, and derives from their bounds one scale and offset for
 * the page. The second projects the points again while writing the elements, sending each through
 * the same projection and fit, so chains and faces stay aligned. The fit therefore has to be
 * complete before any element is written.
 */
#include "tools/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "tools/drawing_colours.h"

namespace tarnovex::tools {

namespace {

Vec3 vec(ModelPoint p) { return Vec3{double(p.x), double(p.y), double(p.height)}; }

// The sum is taken in double, so a large height plus extrusion cannot overflow an int; a negative
// extrusion moves the corner down.
Vec3 lifted(ModelPoint p, int extrusion) {
  return Vec3{double(p.x), double(p.y), double(p.height) + extrusion};
}

// Model page points to pixels: y turned downwards, fitted and centred.
class PageFit {
 public:
  // One scale serves both axes, so proportions are kept, and the shorter axis is centred in the
  // room left over. With size 800 the margin is 40 and the room 720; points spanning x 0..100 and
  // y 0..50 give scale 7.2, left_ 40 and top_ 580, so y runs from pixel 580 up to 220, centred on
  // 400.
  PageFit(const std::vector<PagePoint>& points, int size) {
    const double margin = pageMargin(size);
    const double room = size - 2.0 * margin;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    // The bounds start at a real point; starting at zero would pull the origin into a drawing that
    // lies far from it.
    if (!points.empty()) {
      minX = maxX = points.front().x;
      minY = maxY = points.front().y;
    }
    for (const PagePoint& p : points) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    const double extent = std::max(maxX - minX, maxY - minY);
    // A lone point, or several that project to the same place, has no extent to divide by; with
    // scale 1 the offsets below put it at the page's centre.
    scale_ = extent > 0.0 ? room / extent : 1.0;
    left_ = margin + (room - (maxX - minX) * scale_) / 2.0 - minX * scale_;
    top_ = margin + (room - (maxY - minY) * scale_) / 2.0 + maxY * scale_;
  }

  double x(const PagePoint& p) const { return left_ + p.x * scale_; }
  double y(const PagePoint& p) const { return top_ - p.y * scale_; }

 private:
  double scale_ = 1.0;
  double left_ = 0.0;
  double top_ = 0.0;
};

// Two decimals, never "-0.00", independent of the locale.
std::string number(double value) {
  double rounded = std::round(value * 100.0) / 100.0;
  // Negative zero compares equal to zero, so this assignment drops its sign: -0.004 rounds to -0.0
  // and is written as 0.
  if (rounded == 0.0) rounded = 0.0;
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, 2);
  std::string out(text, result.ptr);
  // Trailing zeros and a bare point say nothing.
  while (out.back() == '0') out.pop_back();
  // The point ends the loop above, so zeros of the whole part survive: 100.00 becomes "100." and
  // then "100", while 12.50 becomes "12.5".
  if (out.back() == '.') out.pop_back();
  return out;
}

// Works byte by byte, so a two-byte UTF-8 character turns into two question marks.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control bytes are not allowed in XML text, and a file name need not
        // be UTF-8: both become '?'.
        out += static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126 ? '?' : c;
    }
  }
  return out;
}

// Writes the elements of single chains and faces. It keeps references to the projection and the
// fit, so both must outlive it, as the caller's variables do in renderSvg.
class SvgDrawing {
 public:
  SvgDrawing(const Projection& projection, const PageFit& fit)
      : projection_(projection), fit_(fit) {}

  std::string points(const std::vector<Vec3>& model) const {
    std::string out;
    for (const Vec3& v : model) {
      const PagePoint p = project(projection_, v);
      if (!out.empty()) out += ' ';
      out += number(fit_.x(p)) + "," + number(fit_.y(p));
    }
    return out;
  }

  void chain(std::string& out, const Chain& c) const {
    std::vector<Vec3> model;
    for (const ModelPoint& p : c.points) model.push_back(vec(p));
    out += std::string("<polyline class=\"chain\" stroke=\"") + strokeColour(c.colourCode) + "\"";
    // With no pattern the attribute is left out, which SVG draws as a solid line.
    if (const char* dash = dashPattern(c.style))
      out += std::string(" stroke-dasharray=\"") + dash + "\"";
    out += " points=\"" + points(model) + "\"/>\n";
  }

  void face(std::string& out, const Face& f) const {
    const char* colour = strokeColour(f.colourCode);
    out += std::string("<g class=\"face\" stroke=\"") + colour + "\" fill=\"" + colour +
           "\" fill-opacity=\"0.15\">\n";
    std::vector<Vec3> base, top;
    for (const ModelPoint& p : f.corners) {
      base.push_back(vec(p));
      top.push_back(lifted(p, f.extrusion));
    }
    out += "<polygon points=\"" + points(base) + "\"/>\n";
    // Without an extrusion the top outline would coincide with the base and the vertical edges
    // would have no length, so the base polygon is enough.
    if (f.extrusion != 0) {
      out += "<polygon points=\"" + points(top) + "\"/>\n";
      std::string d;
      // Each corner gives one separate stroke from base to top: a corner at 10,20 lifted to 10,5
      // adds "M10,20L10,5". This relies on base and top having the same corner order.
      for (size_t i = 0; i < base.size(); ++i) {
        d += 'M';
        d += points({base[i]});
        d += 'L';
        d += points({top[i]});
      }
      out += "<path d=\"" + d + "\"/>\n";
    }
    out += "</g>\n";
  }

 private:
  const Projection& projection_;
  const PageFit& fit_;
};

// Must cover whatever SvgDrawing draws, or parts could land outside the page. The lifted corners
// are added even for a zero extrusion, where the duplicates do not change the bounds.
std::vector<PagePoint> allPoints(const OrvModel& model, const Projection& projection) {
  std::vector<PagePoint> out;
  for (const Chain& c : model.chains) {
    for (const ModelPoint& p : c.points) out.push_back(project(projection, vec(p)));
  }
  for (const Face& f : model.faces) {
    for (const ModelPoint& p : f.corners) {
      out.push_back(project(projection, vec(p)));
      out.push_back(project(projection, lifted(p, f.extrusion)));
    }
  }
  return out;
}

}  // namespace

// The floor of 8 pixels applies up to size 160; above that the margin grows with the page, to 40
// at size 800.
double pageMargin(int size) { return std::max(8.0, size / 20.0); }

const char* strokeColour(int colourCode) {
  // The same order as the drawing colours' indices.
  static const char* const colours[kDrawingColours] = {
      "#ff0000", "#ffff00", "#00ff00", "#00ffff", "#0000ff", "#ff00ff", "#ffffff", "#808080"};
  // The lookup has no range check of its own; it depends on colourIndex staying below
  // kDrawingColours.
  return colours[colourIndex(colourCode)];
}

// Lengths alternate between dash and gap, in pixels. The round caps set in renderSvg add half the
// 1.5 stroke width to both ends, so "2 4" shows as dashes of 3.5 with gaps of 2.5.
const char* dashPattern(int style) {
  switch (style) {
    case 1: return "2 4";           // DOT
    case 2: return "6 4";           // HIDDEN
    case 3: return "12 6";          // DASHED
    case 4: return "12 4 2 4";      // DASHDOT
    case 5: return "12 4 2 4 2 4";  // DIVIDE
    default: return nullptr;        // continuous, and BYBLOCK left unresolved
  }
}

std::string renderSvg(const OrvModel& model, const Projection& projection,
                      const SvgOptions& options) {
  const PageFit fit(allPoints(model, projection), options.size);
  const SvgDrawing drawing(projection, fit);
  const std::string size = std::to_string(options.size);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
         "\" viewBox=\"0 0 " + size + " " + size + "\">\n";
  out += "<title>" + escaped(options.title) + "</title>\n";
  // Written before the model because SVG paints later elements over earlier ones.
  out += "<rect width=\"" + size + "\" height=\"" + size + "\" fill=\"#000000\"/>\n";
  // Polylines inherit "none" as their fill, without which SVG would fill them in; a face's group
  // sets its own fill instead.
  out +=
      "<g fill=\"none\" stroke-width=\"1.5\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
  // Chains and faces in the order of their first records.
  size_t c = 0, f = 0;
  while (c < model.chains.size() || f < model.faces.size()) {
    // Merges two lists that must each already ascend by firstRecord: chains at 0 and 9 with a face
    // at 4 come out as 0, 4, 9. The end-of-list tests come first, so neither list is indexed past
    // its end.
    const bool chainFirst =
        f == model.faces.size() ||
        (c < model.chains.size() && model.chains[c].firstRecord < model.faces[f].firstRecord);
    if (chainFirst) {
      drawing.chain(out, model.chains[c++]);
    } else {
      drawing.face(out, model.faces[f++]);
    }
  }
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace tarnovex::tools
