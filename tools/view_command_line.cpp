#include "tools/view_command_line.h"

#include <charconv>

namespace tarnovex::tools {

namespace {

ViewCommandLine failed(ViewCommandLine line, const std::string& problem) {
  line.ok = false;
  line.message = (problem.empty() ? "" : "orvview: " + problem + "\n") + kViewUsage;
  return line;
}

bool parseSize(const std::string& text, int& size) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, size);
  return ec == std::errc() && ptr == end && !text.empty() && size >= kMinPageSize &&
         size <= kMaxPageSize;
}

}  // namespace

const char* viewHelpText() {
  return "Usage: orvview FILE.orv -o FILE.svg [--view top|iso|eye] [--size PX]\n"
         "Draws the wire-frame model of the ORV file FILE.orv as an SVG picture.\n"
         "  -o FILE        the picture to write\n"
         "  --view VIEW    top (down the height axis), iso (the default: isometric\n"
         "                 from the -x, -y side) or eye (from the header's eye point)\n"
         "  --size PX      width and height of the square page, 16..16384 (default 800)\n"
         "  --help         print this help and exit\n"
         "  --version      print the name and version and exit\n"
         "Exit status: 0 written, 1 usage or a file that cannot be read or written,\n"
         "2 an ORV file that cannot be read to its end, or an eye view without a header.\n"
         "The manual: man orvview\n";
}

ViewCommandLine parseViewCommandLine(const std::vector<std::string>& words) {
  ViewCommandLine line;
  if (words.empty()) return failed(line, "");
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.empty() || word[0] != '-') {
      if (!line.input.empty()) return failed(line, "more than one input file: " + word);
      line.input = word;
      continue;
    }
    if (word != "-o" && word != "--view" && word != "--size") {
      return failed(line, "unknown option " + word);
    }
    if (i + 1 == words.size()) return failed(line, word + " needs a value");
    const std::string& value = words[++i];
    if (word == "-o") {
      line.output = value;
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
  line.ok = true;
  return line;
}

}  // namespace tarnovex::tools
