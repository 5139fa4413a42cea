#pragma once
// The page's HTML and script, compiled in from tools/page/ by the build.

namespace tarnovex::tools {

// The page: its style, controls and two markers, ORV_MODEL_JSON where the
// model's data goes and ORV_PAGE_SCRIPT where the script goes.
const char* pageHtml();

// The renderer: reads the model's data and draws it with WebGL.
const char* pageScript();

}  // namespace tarnovex::tools
