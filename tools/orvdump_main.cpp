// orvdump: prints the headers and records of an ORV file.
// Exit status: 0 read to the end, 1 usage or unreadable file, 2 a cut or
// unknown record or a header that cannot be read.

#include <cstdio>
#include <string>

#include "tools/file_bytes.h"
#include "tools/orv_dump.h"
#include "tools/orv_reader.h"

int main(int argc, char** argv) {
  using namespace tarnovex::tools;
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
  const std::string text = dumpText(file);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  if (!file.error) return 0;
  std::fprintf(stderr, "orvdump: %s: %s\n", path.c_str(), file.error->message.c_str());
  return 2;
}
