// libFuzzer entry point: one whole conversion per input (two with a failing
// output) and the checks on what it wrote. The conversion in parts is
// fuzz_parts.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problems =
      tarnovex::fuzz::convertAndCheck(data, size, tarnovex::fuzz::Checks::Whole);
  if (!problems.empty()) {
    std::fputs(problems.c_str(), stderr);
    std::abort();
  }
  return 0;
}
