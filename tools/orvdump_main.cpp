// orvdump: prints the headers and records of an ORV file.
// Exit status: 0 read to the end, 1 usage or unreadable file, 2 a cut or
// unknown record or a header that cannot be read.

#include <cstdio>
#include <string>
#include <vector>

#include "app/program_info.h"
#include "tools/file_bytes.h"
#include "tools/orv_dump.h"
#include "tools/orv_reader.h"

namespace {

constexpr char kHelp[] =
    "Usage: orvdump FILE.orv\n"
    "Prints each header of the ORV file FILE.orv (signature, area code, units, view,\n"
    "and how the set-up lines, fixed lines and word table differ from the converter's),\n"
    "then one line per vertex record and a summary of chains, faces and records.\n"
    "  --help     print this help and exit\n"
    "  --version  print the name and version and exit\n"
    "Exit status: 0 read to the end, 1 usage or a file that cannot be opened,\n"
    "2 a file that cannot be read to its end.\n"
    "The manual: man orvdump\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace tarnovex::tools;
  const std::vector<std::string> words(argv + 1, argv + argc);
  // Asked before the argument count is tested, because "orvdump --help" also has one argument and
  // would otherwise be opened as a file of that name.
  if (const tarnovex::InfoRequest info = tarnovex::infoRequest(words);
      info != tarnovex::InfoRequest::None) {
    // If versionText returns a temporary string, it lives to the end of this statement, so the
    // pointer from c_str() is good for the fputs call but must not be kept beyond it.
    std::fputs(
        info == tarnovex::InfoRequest::Help ? kHelp : tarnovex::versionText("orvdump").c_str(),
        stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs("Usage: orvdump FILE.orv\n", stdout);
    return 1;
  }
  const std::string path = argv[1];
  const std::optional<std::string> bytes = readFileBytes(path);
  if (!bytes) {
    std::fprintf(stderr, "orvdump: cannot read %s\n", path.c_str());
    return 1;
  }
  const OrvFile file = readOrv(*bytes);
  // Dumped before the error is looked at, so a file that stops early still shows what was read up
  // to there.
  const std::string text = dumpText(file);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed so that the dump comes out ahead of the error message when both streams go to the same
  // place.
  std::fflush(stdout);
  if (!file.error) return 0;
  std::fprintf(stderr, "orvdump: %s: %s\n", path.c_str(), file.error->message.c_str());
  return 2;
}
