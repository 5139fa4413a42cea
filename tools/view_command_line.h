#pragma once
// The command line of orvview: FILE.orv -o FILE.svg [--view top|iso|eye]
// [--size PX].

#include <string>
#include <vector>

#include "tools/view_projection.h"

namespace tarnovex::tools {

inline constexpr char kViewUsage[] =
    "Usage: orvview FILE.orv -o FILE.svg [--view top|iso|eye] [--size PX]\n";
inline constexpr int kMinPageSize = 16;
inline constexpr int kMaxPageSize = 16384;

struct ViewCommandLine {
  bool ok = false;
  std::string message;  // when not ok: what is wrong, then the usage text
  std::string input;
  std::string output;
  ViewKind view = ViewKind::Iso;
  int size = 800;
};

// What `orvview --help` prints: the usage line, every option, the exit
// statuses and where the manual is.
const char* viewHelpText();

// Reads the words after the program name. The options may come in any order;
// every option takes the next word as its value.
ViewCommandLine parseViewCommandLine(const std::vector<std::string>& words);

}  // namespace tarnovex::tools
