// Typed text from a UTF-8 terminal (the test program keeps the C locale, which the codec
// takes as UTF-8).
#include "services/process/locale_codec.h"

#include <gtest/gtest.h>

#include <string>

#include "support/cp932.h"

namespace kuwake::services {
namespace {

TEST(FromTerminalText, OneGetaMarkForEachCharacterCp932CannotHold) {
  const std::string geta = testing::cp932("〓");
  const struct {
    std::string typed;
    std::string cp932;
  } cases[] = {
      {"住所録.csv", testing::cp932("住所録.csv")},
      {"a\xC3\xA9" "b", "a" + geta + "b"},                 // é
      {"x\xF0\x9F\x98\x80" "y", "x" + geta + "y"},         // 😀: one mark for four bytes
      // A byte that begins no sequence is one mark, and what follows it is kept.
      {"\xF8" "ab", geta + "ab"},
      {"\x80" "a", geta + "a"},
      {"a\xE3\x81", "a" + geta + geta},                   // cut by the end of the line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fromTerminalText(c.typed), c.cp932) << c.typed;
  }
}

}  // namespace
}  // namespace kuwake::services
