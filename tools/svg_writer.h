#pragma once
// The SVG drawing of an ORV model: one <polyline class="chain"> per chain and
// one <g class="face"> per face, holding the face's outline polygon and, for an
// extruded face, its top outline polygon and a path of its vertical edges.

#include <string>

#include "tools/orv_model.h"
#include "tools/view_projection.h"

namespace tarnovex::tools {

struct SvgOptions {
  int size = 800;     // width and height of the page in pixels
  std::string title;  // shown as the drawing's <title>
};

// Fits the projected model into the square page with a margin, centred;
// chains and faces are drawn in file order on a black page.
std::string renderSvg(const OrvModel& model, const Projection& projection,
                      const SvgOptions& options);

// The colour of a record's colour code: the seven drawing colours for 7..13
// (red, yellow, green, cyan, blue, magenta, white), grey for any other code.
const char* strokeColour(int colourCode);

// The dash pattern of a chain record's style (its line-type code), or nullptr
// for a continuous line.
const char* dashPattern(int style);

// The empty border renderSvg keeps round the drawing, in pixels.
double pageMargin(int size);

}  // namespace tarnovex::tools
