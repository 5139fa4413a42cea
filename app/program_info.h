#pragma once
// The two command lines every program of the package answers without doing
// its work: `--help` and `--version`, each the whole command line.

#include <string>
#include <string_view>
#include <vector>

namespace tarnovex {

enum class InfoRequest { None, Help, Version };

// Help or Version when `words` (the program name not included) is exactly the
// one word `--help` or `--version`; None for every other command line, which
// the program then reads as it always has.
InfoRequest infoRequest(const std::vector<std::string>& words);

// "NAME VERSION" and the line end, for example "orvdump 1.0.0\n".
std::string versionText(std::string_view program, std::string_view lineEnd = "\n");

// The converter's help: the usage line, one line per switch, the exit
// statuses and where the manual is; CR LF line ends like all its messages.
std::string converterHelpText();

}  // namespace tarnovex
