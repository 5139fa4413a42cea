#pragma once
// Base64 (RFC 4648, with padding): how the page carries its binary arrays.

#include <string>
#include <string_view>

namespace tarnovex::tools {

std::string base64Text(std::string_view bytes);

}  // namespace tarnovex::tools
