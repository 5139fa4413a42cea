// orvview: draws the wire-frame model of an ORV file as an SVG picture, or
// writes it as glTF (JSON or GLB) or as a page that shows it in 3D.
// Exit status: 0 written, 1 usage or a file that cannot be read or written,
// 2 an ORV file that cannot be read to its end, or an eye view of a file
// without a header.

#include <cstdio>
#include <string>
#include <vector>

#include "app/program_info.h"
#include "tools/file_bytes.h"
#include "tools/gltf_writer.h"
#include "tools/orv_model.h"
#include "tools/orv_reader.h"
#include "tools/page_writer.h"
#include "tools/svg_writer.h"
#include "tools/view_command_line.h"

namespace {

using namespace tarnovex::tools;

const char* const kViewNames[] = {"top", "iso", "eye"};

std::string rendered(const ViewCommandLine& line, const OrvFile& file, const OrvModel& model) {
  // The first header: the one a viewer meets first.
  const OrvHeader* header = file.headers.empty() ? nullptr : &file.headers.front();
  switch (line.format) {
    case OutputFormat::Gltf:
    case OutputFormat::Glb:
      return renderGltf(
          model, header,
          GltfOptions{line.format == OutputFormat::Glb, tarnovex::versionText("orvview", "")});
    case OutputFormat::Html:
      return renderPage(
          model, header,
          PageOptions{line.input, kViewNames[static_cast<int>(line.view)], file.records.size()});
    case OutputFormat::Svg:
      break;
  }
  SvgOptions options;
  options.size = line.size;
  options.title = line.input + ", " + kViewNames[static_cast<int>(line.view)] + " view";
  return renderSvg(model, viewProjection(line.view, header), options);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (const tarnovex::InfoRequest info = tarnovex::infoRequest(words);
      info != tarnovex::InfoRequest::None) {
    std::fputs(info == tarnovex::InfoRequest::Help ? viewHelpText()
                                                   : tarnovex::versionText("orvview").c_str(),
               stdout);
    return 0;
  }
  const ViewCommandLine line = parseViewCommandLine(words);
  if (!line.ok) {
    std::fputs(line.message.c_str(), stdout);
    return 1;
  }
  const std::optional<std::string> bytes = readFileBytes(line.input);
  if (!bytes) {
    std::fprintf(stderr, "orvview: cannot read %s\n", line.input.c_str());
    return 1;
  }
  const OrvFile file = readOrv(*bytes);
  if (file.error) {
    std::fprintf(stderr, "orvview: %s: %s\n", line.input.c_str(), file.error->message.c_str());
    return 2;
  }
  if (line.view == ViewKind::Eye && file.headers.empty()) {
    std::fprintf(stderr, "orvview: %s has no header, so no eye point: use --view top or iso\n",
                 line.input.c_str());
    return 2;
  }
  const OrvModel model = buildModel(file.records);
  for (const std::string& note : model.notes) {
    std::fprintf(stderr, "orvview: %s: note: %s\n", line.input.c_str(), note.c_str());
  }
  if (!writeFileBytes(line.output, rendered(line, file, model))) {
    std::fprintf(stderr, "orvview: cannot write %s\n", line.output.c_str());
    return 1;
  }
  return 0;
}
