#include "services/text/cp932_unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/text/byte_text.h"
#include "services/text/utf8_sequence.h"

namespace kuwake::services {
namespace {

std::string codeBytes(Cp932Code code) {
  if (code <= 0xFF) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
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
