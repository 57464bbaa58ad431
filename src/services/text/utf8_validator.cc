#include "services/text/utf8_validator.h"

#include <cstddef>
#include <cstring>

#include "services/text/byte_blocks.h"
#include "services/text/line_scan.h"
#include "services/text/utf8_sequence.h"

namespace kuwake::services {
namespace {

// The tests below, written once for a vector of any width: sixteen bytes on every
// machine, thirty-two where the processor has AVX2.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Mask16 = signed char __attribute__((vector_size(16)));
using Bytes32 = unsigned char __attribute__((vector_size(32)));
using Mask32 = signed char __attribute__((vector_size(32)));

// The templates below are always inlined, so no call of them crosses the ABI that 32-byte
// vectors would change without AVX. (To the file's end, where the compiler instantiates them.)
#pragma GCC diagnostic ignored "-Wpsabi"

template <class Bytes>
[[gnu::always_inline]] inline Bytes loadBytes(const char* at) {
  Bytes block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

// The bytes from at against the structure of UTF-8, with the three before them, which
// must be readable and end no sequence early (the sequences before at are whole or run on
// into the block); all ones where a byte breaks it. A byte is a continuation exactly when
// one lead before it reaches it: the byte before leads two or more, the one before that
// three or more, the one before that four (a byte two leads reach has a lead before it
// that one of them reaches too, so that the test fails there).
template <class Bytes>
[[gnu::always_inline]] inline auto brokenStructure(const char* at) {
  const auto continuation = (loadBytes<Bytes>(at) & 0xC0) == 0x80;
  const auto reached = ((loadBytes<Bytes>(at - 1) & 0xC0) == 0xC0) |
                       ((loadBytes<Bytes>(at - 2) & 0xE0) == 0xE0) |
                       ((loadBytes<Bytes>(at - 3) & 0xF0) == 0xF0);
  return reached ^ continuation;
}

// The structure test, and where a byte follows C0, C1, E0, ED or F0 up: the bytes the finer
// tests of brokenBytes look at, rare in text of most languages, so that a block without
// them is settled here. (A C0, C1 or F5 to FF as the block's last byte shows in the next
// block, or in the reading anew of the piece's last sequence.)
template <class Bytes>
[[gnu::always_inline]] inline auto brokenOrRare(const char* at) {
  const Bytes back1 = loadBytes<Bytes>(at - 1);
  return brokenStructure<Bytes>(at) | ((back1 & 0xF0) == 0xF0) | ((back1 & 0xFE) == 0xC0) |
         (back1 == 0xE0) | (back1 == 0xED);
}

// The structure test, then the bytes no sequence may hold (tested a byte back, where
// brokenOrRare looks) and the second bytes that the leads E0, ED, F0 and F4 narrow down.
template <class Bytes>
[[gnu::always_inline]] inline auto brokenBytes(const char* at) {
  const Bytes bytes = loadBytes<Bytes>(at);
  const Bytes back1 = loadBytes<Bytes>(at - 1);
  // C0 and C1 lead only overlong forms; F5 to FF lead nothing; F8 to FF begin with 11111.
  const auto neverUsed = ((back1 & 0xFE) == 0xC0) | ((back1 & 0xF8) == 0xF8) |
                         (back1 == 0xF5) | (back1 == 0xF6) | (back1 == 0xF7);
  // Past the structure test the byte after E0, ED, F0 or F4 is a continuation byte, 80 to
  // BF: bit 5 tells 80-9F from A0-BF, bits 4 and 5 tell 80-8F from 90-BF.
  const auto narrowed = ((back1 == 0xE0) & ((bytes & 0x20) == 0)) |
                        ((back1 == 0xED) & ((bytes & 0x20) != 0)) |
                        ((back1 == 0xF0) & ((bytes & 0x30) == 0)) |
                        ((back1 == 0xF4) & ((bytes & 0x30) != 0));
  return brokenStructure<Bytes>(at) | neverUsed | narrowed;
}

[[gnu::always_inline]] inline bool anySet(Mask16 mask) { return bitsOf(mask) != 0; }

// The wide form is built where the line scan has its own.
#if defined(KUWAKE_LINE_SCAN_32)
// By reference: a 32-byte vector passed by value needs AVX in the caller's ABI, which the
// templates above do not declare.
[[gnu::target("avx2")]] inline bool anySet(const Mask32& mask) {
  // A cast between vectors of one size keeps the bits.
  using Chars32 = char __attribute__((vector_size(32)));
  return __builtin_ia32_pmovmskb256(reinterpret_cast<Chars32>(mask)) != 0;
}
#endif

// The blocks from at, two to a test (text is mostly well-formed), while two fit before
// end: where they stop, or nullptr at a block that breaks the rules. sawHigh: whether a
// byte from 80 up was among them. Its locals are no members: the compiler cannot keep a
// member in a register across loads through a char pointer.
template <class Bytes, class Mask>
[[gnu::always_inline]] inline const char* checkedBlocks(const char* at, const char* end,
                                                        bool& sawHigh) {
  constexpr std::ptrdiff_t kBytes = sizeof(Bytes);
  Bytes high{};
  for (; end - at >= 2 * kBytes; at += 2 * kBytes) {
    if (anySet(brokenOrRare<Bytes>(at) | brokenOrRare<Bytes>(at + kBytes)) &&
        anySet(brokenBytes<Bytes>(at) | brokenBytes<Bytes>(at + kBytes))) {
      return nullptr;
    }
    high |= loadBytes<Bytes>(at) | loadBytes<Bytes>(at + kBytes);
  }
  sawHigh = anySet(Mask(high >= 0x80));
  return at;
}

const char* checkedIn16ByteBlocks(const char* at, const char* end, bool& sawHigh) {
  return checkedBlocks<Bytes16, Mask16>(at, end, sawHigh);
}

#if defined(KUWAKE_LINE_SCAN_32)
[[gnu::target("avx2"), gnu::flatten]] const char* checkedIn32ByteBlocks(const char* at,
                                                                        const char* end,
                                                                        bool& sawHigh) {
  return checkedBlocks<Bytes32, Mask32>(at, end, sawHigh);
}
#endif

}  // namespace

const char* Utf8Validator::checkedUpTo(const char* at, const char* end, bool& sawHigh,
                                       bool wide) {
#if defined(KUWAKE_LINE_SCAN_32)
  if (wide) {
    bool wideHigh = false;
    at = checkedIn32ByteBlocks(at, end, wideHigh);
    if (at == nullptr) return nullptr;
    sawHigh = wideHigh;
  }
#else
  (void)wide;
#endif
  bool narrowHigh = false;
  at = checkedIn16ByteBlocks(at, end, narrowHigh);
  if (at == nullptr) return nullptr;
  // The last block alone, when one more fits.
  if (end - at >= 16) {
    if (anySet(brokenBytes<Bytes16>(at))) return nullptr;
    narrowHigh = narrowHigh || anySet(Mask16(loadBytes<Bytes16>(at) >= 0x80));
    at += 16;
  }
  sawHigh = sawHigh || narrowHigh;
  return at;
}

bool Utf8Validator::feed(std::string_view piece) {
  if (failed_) return false;
  const char* const begin = piece.data();
  const char* const end = begin + piece.size();
  const char* at = begin;
  // Byte by byte until the blocks can look three bytes back within the piece.
  while (at != end && (pending_ != 0 || at - begin < 3)) {
    if (!takeByte(static_cast<unsigned char>(*at++))) return false;
  }
  if (end - at >= static_cast<std::ptrdiff_t>(kBlockBytes)) {
    bool sawHigh = false;
    at = checkedUpTo(at, end, sawHigh, wideBlocks());
    if (at == nullptr) {
      failed_ = true;
      return false;
    }
    sawMultiByte_ = sawMultiByte_ || sawHigh;
    // A sequence that the last block began and the rest of the piece ends is read anew;
    // so is a last byte that no sequence may hold, which only the next block would show.
    for (std::ptrdiff_t back = 1; back <= 3; ++back) {
      const auto byte = static_cast<unsigned char>(at[-back]);
      if ((byte & 0xC0) == 0x80) continue;
      const std::size_t length = utf8Lead(byte).length;
      if (length > static_cast<std::size_t>(back) || length == 0) at -= back;
      break;
    }
  }
  while (at != end) {
    if (!takeByte(static_cast<unsigned char>(*at++))) return false;
  }
  return true;
}

bool Utf8Validator::wideBlocks() {
#if defined(KUWAKE_LINE_SCAN_32)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

bool Utf8Validator::takeByte(unsigned char byte) {
  if (pending_ == 0) {
    if (byte < 0x80) return true;
    const Utf8Lead lead = utf8Lead(byte);
    if (lead.length == 0) {
      failed_ = true;
      return false;
    }
    sawMultiByte_ = true;
    pending_ = static_cast<std::uint8_t>(lead.length - 1);
    nextLow_ = lead.secondLow;
    nextHigh_ = lead.secondHigh;
    return true;
  }
  if (byte < nextLow_ || byte > nextHigh_) {
    failed_ = true;
    return false;
  }
  --pending_;
  nextLow_ = 0x80;
  nextHigh_ = 0xBF;
  return true;
}

}  // namespace kuwake::services
