#pragma once
// The command line of orvview: FILE.orv -o FILE.svg|.gltf|.glb|.html
// [--format svg|gltf|glb|html] [--view top|iso|eye] [--size PX].

#include <string>
#include <vector>

#include "tools/view_projection.h"

namespace tarnovex::tools {

inline constexpr char kViewUsage[] =
    "Usage: orvview FILE.orv -o FILE.svg|.gltf|.glb|.html [--format svg|gltf|glb|html]\n"
    "               [--view top|iso|eye] [--size PX]\n";
inline constexpr int kMinPageSize = 16;
inline constexpr int kMaxPageSize = 16384;

// What orvview writes: the SVG picture, glTF as JSON or binary (GLB), or the
// page that shows the model in 3D.
enum class OutputFormat { Svg, Gltf, Glb, Html };

struct ViewCommandLine {
  bool ok = false;
  std::string message;  // when not ok: what is wrong, then the usage text
  std::string input;
  std::string output;
  // --format, else the output's extension (.svg, .gltf, .glb, .html or .htm,
  // in either case); SVG for any other name.
  OutputFormat format = OutputFormat::Svg;
  ViewKind view = ViewKind::Iso;  // for the SVG, and the page's first view
  int size = 800;
};

// What `orvview --help` prints: the usage line, every option, the exit
// statuses and where the manual is.
const char* viewHelpText();

// Reads the words after the program name. The options may come in any order;
// every option takes the next word as its value.
ViewCommandLine parseViewCommandLine(const std::vector<std::string>& words);

}  // namespace tarnovex::tools
