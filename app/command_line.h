#pragma once
// The command line: `TARNOVEX dxf_file orv_file [-A n] [-C n] [-E] [-F] [-S] [-T] [-Z f]`.

#include <string>
#include <vector>

#include "app/conversion_options.h"

namespace tarnovex {

inline constexpr char kUsageText[] =
    "Usage: TARNOVEX dxf_file orv_file [-A n] [-C n] [-E] [-F] [-S] [-T] [-Z f]\r\n";
inline constexpr char kMissingNameText[] =
    "error: Usage TARNOVEX dxf_file orv_file [-A n] [-C n] [-E] [-F] [-S] [-T] [-Z f]\r\n";

struct CommandLine {
  bool ok = false;         // false: print `messages` and exit with status 1
  std::string messages;    // usage or option error text, CR LF line ends
  ConversionOptions options;
};

// Reads the words (the program name not included); at most 31 are taken.
CommandLine parseCommandLine(const std::vector<std::string>& words);

// The run summary that -S prints before the conversion.
std::string runSummary(const ConversionOptions& options);

}  // namespace tarnovex
