// The CP932 table against glibc's own CP932, the reference on this system.
#include "services/text/cp932_unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/text/utf8_sequence.h"
#include "support/cp932.h"
#include "support/cp932_code.h"

namespace kuwake::services {
namespace {

using testing::codeBytes;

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

}  // namespace
}  // namespace kuwake::services
