#pragma once
// Whole-file reading and writing for the ORV tools.

#include <optional>
#include <string>
#include <string_view>

namespace tarnovex::tools {

// Every byte of the file, or nothing when it cannot be opened or read.
std::optional<std::string> readFileBytes(const std::string& path);

// Creates or empties the file and writes the bytes; false on any failure.
bool writeFileBytes(const std::string& path, std::string_view bytes);

}  // namespace tarnovex::tools
