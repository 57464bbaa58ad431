#include "services/text/cp932_unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/text/byte_text.h"
#include "services/text/utf8_sequence.h"
#include "support/cp932_code.h"

namespace kuwake::services {
namespace {

using testing::codeBytes;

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

// Pairs that hold for CP932 on every system, whatever the platform's codec (which the
// test above takes as its reference) gives: a broken codec fails here.
TEST(Cp932Unicode, KnownPairsHoldBothWays) {
  const Cp932Unicode& tables = Cp932Unicode::tables();
  const struct {
    Cp932Code code;
    char32_t codePoint;
  } pairs[] = {
      {0x8DE4, 0x583A},  // 堺
      {0x8E73, 0x5E02},  // 市
      {0x8140, 0x3000},  // ideographic space
      {0x824F, 0xFF10},  // ０
      {0xB1, 0xFF71},    // half-width ｱ
  };
  for (const auto& pair : pairs) {
    EXPECT_EQ(tables.unicodeOf(pair.code), pair.codePoint) << std::hex << pair.code;
    EXPECT_EQ(tables.cp932Of(pair.codePoint), pair.code) << std::hex << pair.code;
  }
  for (unsigned ascii = 0; ascii < 0x80; ++ascii) {
    EXPECT_EQ(tables.unicodeOf(static_cast<Cp932Code>(ascii)), char32_t{ascii}) << ascii;
    EXPECT_EQ(tables.cp932Of(ascii), Cp932Code(ascii)) << ascii;
  }
  EXPECT_EQ(tables.cp932Of(0x301C), Cp932Code{0x8160});  // 〜, taken as ～ U+FF5E
  EXPECT_EQ(tables.unicodeOf(0x8160), char32_t{0xFF5E});
  EXPECT_FALSE(tables.unicodeOf(0x8540));  // unassigned
  EXPECT_FALSE(tables.unicodeOf(0x81));    // a lead byte alone
  EXPECT_FALSE(tables.cp932Of(0xE9));      // é
}

}  // namespace
}  // namespace kuwake::services
