// Byte-level text rules: texts are CP932 byte strings, positions are 1-based byte positions
// and every search compares bytes at every byte offset, ignoring character boundaries.
// Invalid arguments raise Failure with error 5.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kuwake::services {

// Position of the first match of pattern in text at or after start, 0 for none.
// An empty pattern gives start, unless the text is empty or start lies beyond it.
// REQUIRES-or-fails: start >= 1 (error 5).
[[nodiscard]] std::size_t findBytes(std::size_t start, std::string_view text,
                                    std::string_view pattern);

// Unsigned byte comparison; a proper prefix is less. Negative, zero or positive.
[[nodiscard]] int compareText(std::string_view a, std::string_view b);

// The first (last) min(count, length) bytes.
[[nodiscard]] std::string_view leftBytes(std::string_view text, std::size_t count);
[[nodiscard]] std::string_view rightBytes(std::string_view text, std::size_t count);

// Copies min(count, replacement length, length - start + 1) bytes of replacement over
// text from start; the length of text never changes. start outside text is error 5.
void overwriteBytes(std::string& text, std::size_t start, std::size_t count,
                    std::string_view replacement);

// A byte from 0x81 to 0x9F or from 0xE0 to 0xFC begins a two-byte character.
[[nodiscard]] constexpr bool isLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Byte length of the character at 0-based offset, 1 or 2; a lead byte at the end counts alone.
[[nodiscard]] constexpr std::size_t characterLength(std::string_view text, std::size_t offset) {
  return isLeadByte(static_cast<unsigned char>(text[offset])) && offset + 1 < text.size() ? 2 : 1;
}

}  // namespace kuwake::services
