#pragma once
// The page that shows an ORV model in 3D in a web browser: one HTML file with
// its script and the model inline, nothing loaded from anywhere else. The
// script draws with WebGL from typed arrays in two draw calls (the faces, the
// lines), so that a model of a million records still turns smoothly.

#include <cstddef>
#include <string>

#include "tools/orv_model.h"
#include "tools/orv_reader.h"

namespace tarnovex::tools {

struct PageOptions {
  std::string title;         // the page's title (the ORV file's name)
  std::string view = "iso";  // the view it opens in: top, iso or eye
  size_t records = 0;        // shown in a corner with the chain and face counts
};

// The whole page. `header` (the file's first, or nullptr) gives the eye view;
// without it the page has no eye button.
std::string renderPage(const OrvModel& model, const OrvHeader* header, const PageOptions& options);

// The model data the page carries, as the JSON text inside it.
std::string pageModelJson(const OrvModel& model, const OrvHeader* header,
                          const PageOptions& options);

}  // namespace tarnovex::tools
