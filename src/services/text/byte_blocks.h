// Sixteen bytes compared at once through the compiler's vector types, which become the
// machine's vector instructions wherever it has them: the building blocks of the byte
// search and of the line reader.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace kuwake::services {

inline constexpr std::size_t kBlockBytes = 16;
using Block = char __attribute__((vector_size(kBlockBytes)));
// What comparing two blocks gives: every byte all ones where they are equal, else zero.
using BlockMask = signed char __attribute__((vector_size(kBlockBytes)));

inline Block loadBlock(const char* at) {
  Block block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

inline Block filledBlock(char byte) { return Block{} + byte; }

// One bit per byte of the mask, bit k for byte k.
inline unsigned bitsOf(BlockMask mask) {
#if defined(__SSE2__)
  return static_cast<unsigned>(__builtin_ia32_pmovmskb128(std::bit_cast<Block>(mask)));
#else
  unsigned bits = 0;
  for (std::size_t k = 0; k < kBlockBytes; ++k) bits |= (mask[k] != 0 ? 1U : 0U) << k;
  return bits;
#endif
}

// A pattern's first and last bytes, sixteen copies each, for picking the offsets worth
// comparing in full: in CP932 text either byte alone recurs in many other characters (the
// first byte of 堺 leads a great many kanji), the pair at the pattern's distance almost never.
// REQUIRES: pattern is not empty; it must outlive this.
class PatternBlocks {
 public:
  explicit PatternBlocks(std::string_view pattern)
      : pattern_(pattern),
        firstBytes_(filledBlock(pattern.front())),
        lastBytes_(filledBlock(pattern.back())) {}

  // Bit k: the first byte stands at at[k] and the last at its distance. Reads
  // kBlockBytes + pattern.size() - 1 bytes from at.
  [[nodiscard]] unsigned candidatesAt(const char* at) const {
    return bitsOf(candidateMaskAt(at, loadBlock(at)));
  }
  // The same as a mask, for joining with other tests of the block before taking its bits;
  // block: the block at `at`, loaded once for all of them.
  [[nodiscard]] BlockMask candidateMaskAt(const char* at, Block block) const {
    return (block == firstBytes_) & (loadBlock(at + pattern_.size() - 1) == lastBytes_);
  }

  // Whether the whole pattern stands at `at`. The patterns are a few bytes long: a plain
  // loop beats a call to memcmp.
  [[nodiscard]] bool matchesAt(const char* at) const {
    for (std::size_t k = 0; k < pattern_.size(); ++k) {
      if (at[k] != pattern_[k]) return false;
    }
    return true;
  }

 private:
  std::string_view pattern_;
  Block firstBytes_;
  Block lastBytes_;
};

}  // namespace kuwake::services
