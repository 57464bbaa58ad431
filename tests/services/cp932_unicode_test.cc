#include "services/cp932_unicode.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

#include "services/utf8_sequence.h"

namespace kuwake::services {
namespace {

enum class Direction { kToCp932, kFromCp932 };

// glibc's own conversion of one text, none when it refuses.
std::optional<std::string> iconvText(std::string_view in, Direction direction) {
  static iconv_t handles[2] = {iconv_open("CP932", "UTF-8"), iconv_open("UTF-8", "CP932")};
  iconv_t handle = handles[direction == Direction::kToCp932 ? 0 : 1];
  std::string out(16, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  if (iconv(handle, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  out.resize(out.size() - dstLeft);
  return out;
}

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
    const std::optional<std::string> expected = iconvText(utf8, Direction::kToCp932);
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

TEST(Cp932Unicode, Cp932ToUnicodeIsIconvsOwn) {
  const Cp932Unicode& tables = Cp932Unicode::tables();
  for (unsigned code = 0; code < 0x10000; ++code) {
    const unsigned lead = code >> 8;
    // Two-byte codes need a lead byte; one-byte codes are the bytes that lead nothing.
    const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    if (lead != 0 && !isLead) continue;
    const std::string bytes = codeBytes(static_cast<Cp932Code>(code));
    const std::optional<std::string> expected =
        lead == 0 && ((code >= 0x81 && code <= 0x9F) || (code >= 0xE0 && code <= 0xFC))
            ? std::nullopt
            : iconvText(bytes, Direction::kFromCp932);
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
