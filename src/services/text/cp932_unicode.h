// The correspondence between CP932 and Unicode, as the platform's own codec gives it
// (iconv's CP932 on Linux, code page 932 on Windows). decodeCp932 is the one platform call;
// Cp932Unicode turns it once into a table each way, for UTF-8 text seen as CP932.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/text/byte_text.h"

namespace kuwake::services {

// The UTF-8 form of CP932 text, or none when a byte or pair in it is not CP932. Fails (7
// when memory is short, 27 without the codec) when nothing can be decoded at all.
[[nodiscard]] std::optional<std::string> decodeCp932(std::string_view cp932);

// A CP932 character as a number: a one-byte character is its byte, a two-byte character
// its lead byte times 256 plus its trail byte.
using Cp932Code = std::uint16_t;

// The character that begins at offset (characterLength bytes) as a number.
[[nodiscard]] constexpr Cp932Code cp932CodeAt(std::string_view text, std::size_t offset) {
  const auto first = static_cast<unsigned char>(text[offset]);
  if (characterLength(text, offset) == 1) return first;
  return static_cast<Cp932Code>(first << 8 | static_cast<unsigned char>(text[offset + 1]));
}

class Cp932Unicode {
 public:
  // The tables, made on first use from decodeCp932 (a few milliseconds, 256 KiB); fails as
  // it fails, and is made at the next use then.
  [[nodiscard]] static const Cp932Unicode& tables();

  // The CP932 character of a code point, none when CP932 has none. Where several CP932
  // characters decode to one code point, the codec's own choice back: the lowest code,
  // except that the NEC-selected rows 0xED and 0xEE yield to the IBM rows 0xFA to 0xFC.
  // The few characters that Japanese text writes in either of two forms (〜 U+301C and
  // ～ U+FF5E; likewise ‖, −, ¢, £, ¬, —, ¥, ‾) give the CP932 character of the other form.
  [[nodiscard]] std::optional<Cp932Code> cp932Of(char32_t codePoint) const {
    if (codePoint >= toCp932_.size() || toCp932_[codePoint] == kNoCode) return std::nullopt;
    return toCp932_[codePoint];
  }
  // cp932Of as a table of every code point below U+10000, for the loop that sees whole
  // records as CP932: kNoCode where CP932 has none. (No CP932 character decodes to U+FFFF,
  // a noncharacter, nor beyond U+FFFF: the mark serves both tables.)
  static constexpr Cp932Code kNoCode = 0xFFFF;
  [[nodiscard]] const Cp932Code* cp932Table() const { return toCp932_.data(); }
  // The code point of a CP932 character, none when it is not one.
  [[nodiscard]] std::optional<char32_t> unicodeOf(Cp932Code code) const {
    if (toUnicode_[code] == kNoCode) return std::nullopt;
    return toUnicode_[code];
  }

 private:
  Cp932Unicode();

  std::array<std::uint16_t, 0x10000> toCp932_;
  std::array<std::uint16_t, 0x10000> toUnicode_;
};

}  // namespace kuwake::services
