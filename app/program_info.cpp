/*
 * Recognises a command line that asks only about the program and builds the text that answers it.
 * The caller passes its words to infoRequest first, prints what versionText or converterHelpText
 * returns, and goes on to its options only after None. Nothing is printed here and no state is
 * kept between calls.
 */
#include "app/program_info.h"

#include "app/version.h"

namespace tarnovex {

InfoRequest infoRequest(const std::vector<std::string>& words) {
  // The count is tested first, so words[0] exists below. `--help` beside a file name gives None,
  // and so does `--HELP`, as the comparison is exact.
  if (words.size() != 1) return InfoRequest::None;
  if (words[0] == "--help") return InfoRequest::Help;
  if (words[0] == "--version") return InfoRequest::Version;
  return InfoRequest::None;
}

std::string versionText(std::string_view program, std::string_view lineEnd) {
  return std::string(program) + " " + kVersion + std::string(lineEnd);
}

std::string converterHelpText() {
  // Written with LF and turned into the console's CR LF in one place.
  static constexpr char kHelp[] =
      "Usage: tarnovex dxf_file orv_file [-A n] [-C n] [-E] [-F] [-M] [-S] [-T] [-Z f]\n"
      "Converts the DXF drawing dxf_file into the ORV wire-frame model orv_file.\n"
      "Switches and file names may come in any order, in either case.\n"
      "  -A n       drawing area code 0..8 (8, the default: chosen from the extents)\n"
      "  -C n       segments of a full circle, 3..36 (default 24)\n"
      "  -E         edge display on: faces carry the edge flag\n"
      "  -F         US feet and inch units in the ORV header (default metric)\n"
      "  -M         read the DXF of current CAD programs (LF line ends, later tables)\n"
      "  -S         print a run summary before converting\n"
      "  -T         show a running count of the groups read\n"
      "  -Z f       zoom factor for the scale (default: none)\n"
      "  --help     print this help and exit\n"
      "  --version  print the name and version and exit\n"
      "Exit status: 0 converted, 1 usage or option error, 2 the conversion failed.\n"
      "The manual: man tarnovex\n";
  std::string text;
  for (const char c : std::string_view(kHelp)) {
    // Each LF gains a CR in front, so kHelp must hold bare LFs: a CR written there would come out
    // doubled.
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

}  // namespace tarnovex
