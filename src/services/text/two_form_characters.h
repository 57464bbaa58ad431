// The characters that Japanese text writes in two Unicode forms for one CP932 character:
// 〜 U+301C and ～ U+FF5E, ‖ and ∥, − and －, ¢ ￠, £ ￡, ¬ ￢, — and ―, ¥ and \, ‾ and ~.
// CP932 decodes each to its usual form, and the codec takes either form to it; an input
// method, a Mac or a Linux tool often writes the second.
#pragma once

#include <optional>

#include "services/text/cp932_unicode.h"

namespace kuwake::services {

struct TwoFormCharacter {
  Cp932Code code;
  char32_t usual;   // the form CP932 decodes to
  char32_t second;  // the other form
};

inline constexpr TwoFormCharacter kTwoFormCharacters[] = {
    {0x8160, 0xFF5E, 0x301C}, {0x8161, 0x2225, 0x2016}, {0x817C, 0xFF0D, 0x2212},
    {0x8191, 0xFFE0, 0x00A2}, {0x8192, 0xFFE1, 0x00A3}, {0x81CA, 0xFFE2, 0x00AC},
    {0x815C, 0x2015, 0x2014}, {0x005C, 0x005C, 0x00A5}, {0x007E, 0x007E, 0x203E},
};

// The two-form character whose form a file name keeps, by either of its forms: one of
// two bytes. The one-byte ones never count in a name: \ is a folder separator on Windows,
// so ¥ and ‾ are characters CP932 lacks there.
[[nodiscard]] constexpr std::optional<TwoFormCharacter> nameTwoFormOf(char32_t codePoint) {
  for (const TwoFormCharacter& character : kTwoFormCharacters) {
    if (character.code > 0xFF && (character.usual == codePoint || character.second == codePoint)) {
      return character;
    }
  }
  return std::nullopt;
}

}  // namespace kuwake::services
