// BytePairSet: a set of two-byte sequences, one bit for each of the 65536, so that a text's
// first two bytes are tested with one look. Nearly every town begins with a pair that no
// word the analysis looks for begins with, and so needs no comparison at all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kuwake::ward {

class BytePairSet {
 public:
  // Adds the two bytes at 0-based offset of text.
  // REQUIRES (here and below): offset + 2 <= text.size().
  constexpr void add(std::string_view text, std::size_t offset = 0) {
    const std::size_t pair = pairAt(text, offset);
    bits_[pair / 64] |= std::uint64_t{1} << (pair % 64);
  }
  // Adds every pair of neighbouring bytes of text.
  constexpr void addEveryPairOf(std::string_view text) {
    for (std::size_t offset = 0; offset + 1 < text.size(); ++offset) add(text, offset);
  }
  // Adds the 256 pairs whose first byte is first.
  constexpr void addEveryPairBeginningWith(char first) {
    for (unsigned second = 0; second < 256; ++second) {
      const char pair[] = {first, static_cast<char>(second)};
      add(std::string_view(pair, 2));
    }
  }
  constexpr void addAll(const BytePairSet& other) {
    for (std::size_t k = 0; k < bits_.size(); ++k) bits_[k] |= other.bits_[k];
  }

  [[nodiscard]] constexpr bool holdsFirstPairOf(std::string_view text) const {
    const std::size_t pair = pairAt(text, 0);
    return (bits_[pair / 64] >> (pair % 64) & 1) != 0;
  }

 private:
  // The second byte high, so that the two make one little-endian load.
  static constexpr std::size_t pairAt(std::string_view text, std::size_t offset) {
    return std::size_t{static_cast<unsigned char>(text[offset + 1])} << 8 |
           static_cast<unsigned char>(text[offset]);
  }

  std::array<std::uint64_t, 65536 / 64> bits_{};
};

}  // namespace kuwake::ward
