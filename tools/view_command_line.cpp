/*
 * Turns the argument words into a ViewCommandLine, or into a message ready to print. One pass over
 * the words collects the input, output and options in whatever order they come, and a mistake ends
 * it at once. Checks that depend on the whole line, a missing input or output and the choice of
 * format, wait until the pass is over. The caller should look at ok before using the other fields.
 */
#include "tools/view_command_line.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace tarnovex::tools {

namespace {

// Works on a copy, so the fields read so far stay in the result. An empty problem gives the usage
// text alone, as when orvview is started without arguments.
ViewCommandLine failed(ViewCommandLine line, const std::string& problem) {
  line.ok = false;
  line.message = (problem.empty() ? "" : "orvview: " + problem + "\n") + kViewUsage;
  return line;
}

// The number must take up the whole text: "800px" stops at the p and is refused, as are a leading
// space or plus sign and a value too big for int. A refused number may already have been stored in
// size, which does no harm here because the caller then fails the whole line.
bool parseSize(const std::string& text, int& size) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, size);
  return ec == std::errc() && ptr == end && !text.empty() && size >= kMinPageSize &&
         size <= kMaxPageSize;
}

std::optional<OutputFormat> formatNamed(const std::string& name) {
  if (name == "svg") return OutputFormat::Svg;
  if (name == "gltf") return OutputFormat::Gltf;
  if (name == "glb") return OutputFormat::Glb;
  if (name == "html" || name == "htm") return OutputFormat::Html;
  return std::nullopt;
}

OutputFormat formatOfName(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // A dot ahead of the last slash belongs to a directory: "out.d/plan" has no extension and gives
  // SVG.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return OutputFormat::Svg;
  }
  std::string extension = path.substr(dot + 1);
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return formatNamed(extension).value_or(OutputFormat::Svg);
}

}  // namespace

const char* viewHelpText() {
  return "Usage: orvview FILE.orv -o FILE.svg|.gltf|.glb|.html [--format svg|gltf|glb|html]\n"
         "               [--view top|iso|eye] [--size PX]\n"
         "Draws the wire-frame model of the ORV file FILE.orv as an SVG picture, writes it\n"
         "as glTF 2.0 (JSON or binary) or as a web page that shows it in 3D.\n"
         "  -o FILE        the file to write; its extension chooses the format\n"
         "  --format FMT   svg, gltf, glb or html, whatever the extension\n"
         "  --view VIEW    top (down the height axis), iso (the default: isometric\n"
         "                 from the -x, -y side) or eye (from the header's eye point);\n"
         "                 the page opens in it\n"
         "  --size PX      width and height of the square SVG page, 16..16384 (default 800)\n"
         "  --help         print this help and exit\n"
         "  --version      print the name and version and exit\n"
         "Exit status: 0 written, 1 usage or a file that cannot be read or written,\n"
         "2 an ORV file that cannot be read to its end, or an eye view without a header.\n"
         "The manual: man orvview\n";
}

ViewCommandLine parseViewCommandLine(const std::vector<std::string>& words) {
  ViewCommandLine line;
  std::optional<OutputFormat> chosen;
  if (words.empty()) return failed(line, "");
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // An empty word counts as an input name but leaves input empty, so it ends in the "no input
    // file" message unless a real name follows.
    if (word.empty() || word[0] != '-') {
      if (!line.input.empty()) return failed(line, "more than one input file: " + word);
      line.input = word;
      continue;
    }
    // Names are checked before values, so a misspelt last option is reported as unknown and not as
    // lacking a value. The final branch below relies on this: what is left there can only be
    // --size.
    if (word != "-o" && word != "--view" && word != "--size" && word != "--format") {
      return failed(line, "unknown option " + word);
    }
    if (i + 1 == words.size()) return failed(line, word + " needs a value");
    // Moving the index on consumes the value, so it may itself begin with a dash. A repeated
    // option overwrites the earlier one.
    const std::string& value = words[++i];
    if (word == "-o") {
      line.output = value;
    } else if (word == "--format") {
      const std::optional<OutputFormat> format = formatNamed(value);
      // formatNamed accepts "htm" for the sake of file extensions; as a --format value it is
      // refused.
      if (!format || value == "htm") {
        return failed(line, "unknown format " + value + " (svg, gltf, glb or html)");
      }
      chosen = *format;
    } else if (word == "--view") {
      if (value == "top") {
        line.view = ViewKind::Top;
      } else if (value == "iso") {
        line.view = ViewKind::Iso;
      } else if (value == "eye") {
        line.view = ViewKind::Eye;
      } else {
        return failed(line, "unknown view " + value + " (top, iso or eye)");
      }
    } else if (!parseSize(value, line.size)) {
      return failed(line, "the size " + value + " is not a whole number from " +
                              std::to_string(kMinPageSize) + " to " + std::to_string(kMaxPageSize));
    }
  }
  if (line.input.empty()) return failed(line, "no input file");
  if (line.output.empty()) return failed(line, "no output file (-o FILE.svg)");
  // Settled last because -o may follow --format: "--format glb -o a.svg" writes GLB.
  line.format = chosen.value_or(formatOfName(line.output));
  line.ok = true;
  return line;
}

}  // namespace tarnovex::tools
