#pragma once
// The value text of one DXF line, as the line reader leaves it: spaces dropped,
// at most 46 characters, ending at the first zero byte.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarnovex {

struct GroupText {
  static constexpr size_t kCapacity = 48;
  static constexpr size_t kMaxLength = 46;

  char bytes[kCapacity] = {};
  uint8_t length = 0;

  std::string_view view() const { return std::string_view(bytes, length); }
  bool operator==(std::string_view text) const { return view() == text; }
  // The same byte by byte: for the short names a scan compares at every
  // entity, where a call of memcmp would cost more than the comparison.
  bool is(std::string_view text) const {
    if (length != text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
      if (bytes[i] != text[i]) return false;
    }
    return true;
  }
  // The same for a literal, in a few comparisons of whole words.
  template <size_t N>
  bool operator==(const char (&text)[N]) const {
    return length == N - 1 && std::memcmp(bytes, text, N - 1) == 0;
  }

  void assign(std::string_view text) {
    size_t n = text.size() < kMaxLength ? text.size() : kMaxLength;
    std::memcpy(bytes, text.data(), n);
    bytes[n] = 0;
    length = static_cast<uint8_t>(strnlen(bytes, n));
  }
};

// Two texts the same: for up to 15 characters in two comparisons of words
// (each text holds 48 bytes; those past its length are masked off), else as
// the texts' views compare.
[[gnu::always_inline]] inline bool sameText(const GroupText& a, const GroupText& b) {
  if (a.length != b.length) return false;
  if constexpr (std::endian::native == std::endian::little) {
    if (a.length < 16) {
      uint64_t a0, a1, b0, b1;
      std::memcpy(&a0, a.bytes, 8);
      std::memcpy(&a1, a.bytes + 8, 8);
      std::memcpy(&b0, b.bytes, 8);
      std::memcpy(&b1, b.bytes + 8, 8);
      const unsigned bits = a.length * 8u;
      const uint64_t low = bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
      const uint64_t high = bits <= 64 ? 0 : (uint64_t{1} << (bits - 64)) - 1;
      return ((a0 ^ b0) & low) == 0 && ((a1 ^ b1) & high) == 0;
    }
  }
  return a.view() == b.view();
}

}  // namespace tarnovex
