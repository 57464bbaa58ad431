// Whole-character tests on address text: separators and digits. A two-byte character is a
// digit only when both its bytes spell one of ０ to ９, and no byte of a two-byte
// character is ever taken for a one-byte character.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "services/text/byte_text.h"
#include "ward/city_words.h"

namespace kuwake::ward {

// A separator is a one-byte character, and no lead byte is one, so the byte decides.
[[nodiscard]] constexpr bool isSeparator(char byte) {
  // Compared one by one: string_view::find would call memchr for every byte of a town.
  for (const char separator : kSeparators) {
    if (byte == separator) return true;
  }
  return false;
}

// The value of the digit character at 0-based offset: half-width 0 to 9, or full-width
// ０ to ９ (0x82 0x4F to 0x82 0x58); none for any other character.
// REQUIRES: offset < text.size() and offset is the start of a character.
[[nodiscard]] constexpr std::optional<unsigned> digitAt(std::string_view text,
                                                        std::size_t offset) {
  const auto first = static_cast<unsigned char>(text[offset]);
  if (services::characterLength(text, offset) == 1) {
    if (first >= '0' && first <= '9') return static_cast<unsigned>(first - '0');
    return std::nullopt;
  }
  const auto second = static_cast<unsigned char>(text[offset + 1]);
  if (first == 0x82 && second >= 0x4F && second <= 0x58) {
    return static_cast<unsigned>(second - 0x4F);
  }
  return std::nullopt;
}

}  // namespace kuwake::ward
