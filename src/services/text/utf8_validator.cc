#include "services/text/utf8_validator.h"

#include <cstddef>
#include <cstring>

#include "services/text/byte_blocks.h"
#include "services/text/utf8_sequence.h"

namespace kuwake::services {
namespace {

using ByteBlock = unsigned char __attribute__((vector_size(kBlockBytes)));

ByteBlock loadBytes(const char* at) {
  ByteBlock block;
  std::memcpy(&block, at, sizeof block);
  return block;
}

// The sixteen bytes from at against the structure of UTF-8, with the three before them,
// which must be readable and end no sequence early (the sequences before at are whole or
// run on into the block); all ones where a byte breaks it. A byte is a continuation
// exactly when one lead before it reaches it: the byte before leads two or more, the one
// before that three or more, the one before that four (a byte two leads reach has a lead
// before it that one of them reaches too, so that the test fails there).
[[gnu::always_inline]] inline BlockMask brokenStructure(const char* at) {
  const BlockMask continuation = (loadBytes(at) & 0xC0) == 0x80;
  const BlockMask reached = ((loadBytes(at - 1) & 0xC0) == 0xC0) |
                            ((loadBytes(at - 2) & 0xE0) == 0xE0) |
                            ((loadBytes(at - 3) & 0xF0) == 0xF0);
  return reached ^ continuation;
}

// The structure test, and where a byte follows C0, C1, E0, ED or F0 up: the bytes the finer
// tests of brokenBytes look at, rare in text of most languages, so that a block without
// them is settled here. (A C0, C1 or F5 to FF as the block's last byte shows in the next
// block, or in the reading anew of the piece's last sequence.)
[[gnu::always_inline]] inline BlockMask brokenOrRare(const char* at) {
  const ByteBlock back1 = loadBytes(at - 1);
  return brokenStructure(at) | ((back1 & 0xF0) == 0xF0) | ((back1 & 0xFE) == 0xC0) |
         (back1 == 0xE0) | (back1 == 0xED);
}

// The structure test, then the bytes no sequence may hold (tested a byte back, where
// brokenOrRare looks) and the second bytes that the leads E0, ED, F0 and F4 narrow down.
BlockMask brokenBytes(const char* at) {
  const ByteBlock bytes = loadBytes(at);
  const ByteBlock back1 = loadBytes(at - 1);
  // C0 and C1 lead only overlong forms; F5 to FF lead nothing; F8 to FF begin with 11111.
  const BlockMask neverUsed = ((back1 & 0xFE) == 0xC0) | ((back1 & 0xF8) == 0xF8) |
                              (back1 == 0xF5) | (back1 == 0xF6) | (back1 == 0xF7);
  // Past the structure test the byte after E0, ED, F0 or F4 is a continuation byte, 80 to
  // BF: bit 5 tells 80-9F from A0-BF, bits 4 and 5 tell 80-8F from 90-BF.
  const BlockMask narrowed = ((back1 == 0xE0) & ((bytes & 0x20) == 0)) |
                             ((back1 == 0xED) & ((bytes & 0x20) != 0)) |
                             ((back1 == 0xF0) & ((bytes & 0x30) == 0)) |
                             ((back1 == 0xF4) & ((bytes & 0x30) != 0));
  return brokenStructure(at) | neverUsed | narrowed;
}

}  // namespace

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
    // Locals, not members: the compiler cannot keep a member in a register across loads
    // through a char pointer. Two blocks a test: text is mostly well-formed.
    Block highBytes{};
    for (; end - at >= static_cast<std::ptrdiff_t>(2 * kBlockBytes); at += 2 * kBlockBytes) {
      if (bitsOf(brokenOrRare(at) | brokenOrRare(at + kBlockBytes)) != 0 &&
          bitsOf(brokenBytes(at) | brokenBytes(at + kBlockBytes)) != 0) {
        failed_ = true;
        return false;
      }
      highBytes |= loadBlock(at) | loadBlock(at + kBlockBytes);
    }
    if (end - at >= static_cast<std::ptrdiff_t>(kBlockBytes)) {
      if (bitsOf(brokenBytes(at)) != 0) {
        failed_ = true;
        return false;
      }
      highBytes |= loadBlock(at);
      at += kBlockBytes;
    }
    sawMultiByte_ = sawMultiByte_ || bitsOf(highBytes < 0) != 0;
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
