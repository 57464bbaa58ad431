// Sixteen bytes compared at once through the compiler's vector types, which become the
// machine's vector instructions wherever it has them: the building blocks of the byte
// search and of the line reader.
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>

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

}  // namespace kuwake::services
