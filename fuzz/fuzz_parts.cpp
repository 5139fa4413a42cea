// libFuzzer entry point: every input converted on one thread and again with
// its ENTITIES section in parts on three threads; the two must write the same
// bytes and end the same way.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problems =
      tarnovex::fuzz::convertAndCheck(data, size, tarnovex::fuzz::Checks::Parts);
  if (!problems.empty()) {
    std::fputs(problems.c_str(), stderr);
    std::abort();
  }
  return 0;
}
