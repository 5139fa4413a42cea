/*
 * Moves whole files between disk and memory in binary mode, so line ends stay as they are.
 */
#include "tools/file_bytes.h"

#include <fstream>
#include <iterator>

namespace tarnovex::tools {

std::optional<std::string> readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool writeFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so a late write error shows up in the check below.
  out.close();
  return !out.fail();
}

}  // namespace tarnovex::tools
