#pragma once
// ORV bytes for the tests of the ORV tools: records written as hex, headers
// written by the converter itself.

#include <string>
#include <string_view>
#include <vector>

namespace tarnovex::test {

// The bytes of a hex text such as "00 00 0A 00 64 00 17 05" (spaces ignored).
std::string hexBytes(std::string_view hex);

// The ORV header the converter writes for a drawing with the extents
// (0, 0)-(2500, 2500) and these further HEADER groups (e.g. "9", "$VIEWCTR",
// "10", "100", "20", "200"); the drawing has no entities.
std::string converterHeader(const std::vector<std::string>& headerGroups = {});

}  // namespace tarnovex::test
