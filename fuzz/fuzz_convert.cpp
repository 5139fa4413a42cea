// libFuzzer entry point: one whole conversion per input, converted again in
// parts for a share of the inputs.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problems =
      tarnovex::fuzz::convertAndCheck(data, size, tarnovex::fuzz::PartsCheck::Share);
  if (!problems.empty()) {
    std::fputs(problems.c_str(), stderr);
    std::abort();
  }
  return 0;
}
