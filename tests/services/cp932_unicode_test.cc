#include "services/cp932_unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/byte_text.h"
#include "services/utf8_sequence.h"
#include "support/cp932.h"

namespace kuwake::services {
namespace {

std::string codeBytes(Cp932Code code) {
  if (code <= 0xFF) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// Every code point of the Basic Multilingual Plane (no CP932 character lies beyond it): the
// table gives what iconv's CP932 gives, the second forms of 〜 and friends included.
TEST(Cp932Unicode, UnicodeToCp932IsIconvsOwn) {
  const Cp932Unicode& tables = Cp932Unicode::tables();
  std::size_t mapped = 0;
  for (char32_t codePoint = 1; codePoint < 0x10000; ++codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    std::string utf8;
    appendUtf8(utf8, codePoint);
    const std::optional<std::string> expected = testing::iconvCp932(utf8);
    const std::optional<Cp932Code> code = tables.cp932Of(codePoint);
    ASSERT_EQ(code.has_value(), expected.has_value()) << "U+" << std::hex << static_cast<unsigned>(codePoint);
    if (code) {
      ASSERT_EQ(codeBytes(*code), *expected) << "U+" << std::hex << static_cast<unsigned>(codePoint);
      ++mapped;
    }
  }
  EXPECT_GT(mapped, 9000U);
  EXPECT_EQ(tables.cp932Of(0x301C), Cp932Code{0x8160});  // 〜 as ～
  EXPECT_EQ(tables.cp932Of(0x7E8A), Cp932Code{0xFA5C});  // 纊: the IBM row, not 0xED40
  EXPECT_EQ(tables.cp932Of(0x2160), Cp932Code{0x8754});  // Ⅰ: the NEC row 13, not 0xFA4A
  EXPECT_FALSE(tables.cp932Of(0x20BB7));                  // 𠮷
}

// Every CP932 code: the table holds what the platform's decoding gives, one character each.
TEST(Cp932Unicode, Cp932ToUnicodeIsThePlatformsDecoding) {
  const Cp932Unicode& tables = Cp932Unicode::tables();
  for (unsigned code = 0; code < 0x10000; ++code) {
    // Two-byte codes need a lead byte; a lead byte alone is no character.
    if (code > 0xFF && !isLeadByte(static_cast<unsigned char>(code >> 8))) continue;
    const std::optional<std::string> expected =
        isLeadByte(static_cast<unsigned char>(code)) && code <= 0xFF
            ? std::nullopt
            : decodeCp932(codeBytes(static_cast<Cp932Code>(code)));
    const std::optional<char32_t> codePoint = tables.unicodeOf(static_cast<Cp932Code>(code));
    ASSERT_EQ(codePoint.has_value(), expected.has_value()) << std::hex << code;
    if (codePoint) {
      std::string utf8;
      appendUtf8(utf8, *codePoint);
      ASSERT_EQ(utf8, *expected) << std::hex << code;
    }
  }
}

}  // namespace
}  // namespace kuwake::services
