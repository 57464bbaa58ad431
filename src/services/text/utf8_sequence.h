// How a UTF-8 sequence is built, byte by byte: what a leading byte promises and which
// bytes may follow it. Only the well-formed sequences of Unicode count: no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kuwake::services {

// What a leading byte begins: the sequence's length (0 for a byte that begins none) and
// the range of the byte after it; every later byte of the sequence is 0x80 to 0xBF.
struct Utf8Lead {
  std::uint8_t length;
  std::uint8_t secondLow;
  std::uint8_t secondHigh;
};

[[nodiscard]] constexpr Utf8Lead utf8Lead(unsigned char byte) {
  if (byte < 0x80) return {1, 0, 0};
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};  // below: overlong
  if (byte == 0xED) return {3, 0x80, 0x9F};  // above: surrogates
  if (byte >= 0xE1 && byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};  // below: overlong
  if (byte == 0xF4) return {4, 0x80, 0x8F};  // above: beyond U+10FFFF
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  return {0, 0, 0};  // a continuation byte, C0, C1 or F5 and up
}

// One character read from UTF-8.
struct Utf8Character {
  char32_t codePoint;
  std::size_t length;
};

// The character that begins at offset, or none when no well-formed sequence begins there
// (a stray or missing continuation byte, a sequence cut by the end of text).
// REQUIRES: offset < text.size().
[[nodiscard]] constexpr std::optional<Utf8Character> utf8CharacterAt(std::string_view text,
                                                                     std::size_t offset) {
  const auto first = static_cast<unsigned char>(text[offset]);
  const Utf8Lead lead = utf8Lead(first);
  if (lead.length == 0 || lead.length > text.size() - offset) return std::nullopt;
  if (lead.length == 1) return Utf8Character{first, 1};
  char32_t codePoint = first & (0x7FU >> lead.length);
  for (std::size_t k = 1; k < lead.length; ++k) {
    const auto next = static_cast<unsigned char>(text[offset + k]);
    const unsigned char low = k == 1 ? lead.secondLow : 0x80;
    const unsigned char high = k == 1 ? lead.secondHigh : 0xBF;
    if (next < low || next > high) return std::nullopt;
    codePoint = (codePoint << 6) | (next & 0x3FU);
  }
  return Utf8Character{codePoint, lead.length};
}

// Writes the UTF-8 form of a code point (one to four bytes) at out; returns its end.
// REQUIRES: codePoint is a Unicode scalar value.
inline char* writeUtf8(char* out, char32_t codePoint) {
  if (codePoint < 0x80) {
    *out++ = static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return out;
}

// Appends the UTF-8 form of a code point.
// REQUIRES: codePoint is a Unicode scalar value.
inline void appendUtf8(std::string& out, char32_t codePoint) {
  char bytes[4];
  out.append(bytes, writeUtf8(bytes, codePoint));
}

}  // namespace kuwake::services
