// Replays the fuzz seeds and every input the fuzzer once found a fault with.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_harness.h"

namespace tarnovex {
namespace {

TEST(FuzzRegressions, EveryStoredInputPassesTheChecks) {
  int replayed = 0;
  for (const char* folder : {"fuzz/seeds", "fuzz/regressions"}) {
    const std::filesystem::path dir = std::filesystem::path(TARNOVEX_SOURCE_DIR) / folder;
    if (!std::filesystem::exists(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      const std::string data = bytes.str();
      SCOPED_TRACE(entry.path().string());
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(fuzz::convertAndCheck(reinterpret_cast<const uint8_t*>(data.data()), data.size()), "");
      // The group budget keeps every input well below a second; some once
      // took far longer without reading a group.
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_LT(seconds, 5.0);
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace tarnovex
