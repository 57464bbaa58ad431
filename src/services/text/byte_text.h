// Byte-level text rules: texts are CP932 byte strings, places in them are 0-based byte
// offsets, and every search compares bytes at every byte offset, ignoring character
// boundaries. Invalid arguments raise Failure with error 5.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kuwake::services {

inline constexpr std::size_t kNotFound = std::string_view::npos;

// The offset of the first copy of pattern in text that starts at or after fromOffset;
// kNotFound for none. An empty pattern is found at fromOffset, unless that lies at or
// beyond the text's end (so never in an empty text).
[[nodiscard]] std::size_t findOffset(std::string_view text, std::string_view pattern,
                                     std::size_t fromOffset = 0);

// Where a pattern stands in a text: into offsets (emptied first), the offset of every
// copy, in order, overlapping ones included (none for an empty pattern).
void findCopies(std::string_view text, std::string_view pattern, std::vector<std::size_t>& offsets);

// Unsigned byte comparison; a proper prefix is less. Negative, zero or positive.
[[nodiscard]] int compareText(std::string_view a, std::string_view b);

// The first min(count, length) bytes.
[[nodiscard]] std::string_view leftBytes(std::string_view text, std::size_t count);

// Copies min(count, replacement length, length - offset) bytes of replacement over text
// from offset; the length of text never changes. offset outside text is error 5.
void overwriteBytes(std::string& text, std::size_t offset, std::size_t count,
                    std::string_view replacement);

// A byte from 0x81 to 0x9F or from 0xE0 to 0xFC begins a two-byte character.
[[nodiscard]] constexpr bool isLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Byte length of the character at 0-based offset, 1 or 2; a lead byte at the end counts alone.
[[nodiscard]] constexpr std::size_t characterLength(std::string_view text, std::size_t offset) {
  return isLeadByte(static_cast<unsigned char>(text[offset])) && offset + 1 < text.size() ? 2 : 1;
}

// Whether every byte is ASCII (below 0x80): text that is the same in every codeset here.
[[nodiscard]] constexpr bool isAscii(std::string_view text) {
  for (const char byte : text) {
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  }
  return true;
}

}  // namespace kuwake::services
