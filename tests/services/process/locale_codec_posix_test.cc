// Typed text from a UTF-8 terminal (the test program keeps the C locale, which the codec
// takes as UTF-8), and names spelled back for it.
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
    bool expressible;
  } cases[] = {
      {"住所録.csv", testing::cp932("住所録.csv"), true},
      {"a〜b−c.csv", testing::cp932("a～b－c.csv"), true},  // U+301C, U+2212: second forms
      {"a\xC3\xA9" "b", "a" + geta + "b", false},          // é
      {"x\xF0\x9F\x98\x80" "y", "x" + geta + "y", false},  // 😀: one mark for four bytes
      {"a¥b", "a" + geta + "b", false},                     // CP932 holds it only as \ .
      // A byte that begins no sequence is one mark, and what follows it is kept.
      {"\xF8" "ab", geta + "ab", false},
      {"\x80" "a", geta + "a", false},
      {"a\xE3\x81", "a" + geta + geta, false},  // cut by the end of the line
  };
  for (const auto& c : cases) {
    const TypedText typed = fromTerminalText(c.typed);
    EXPECT_EQ(typed.text.bytes(), c.cp932) << c.typed;
    EXPECT_EQ(typed.expressible, c.expressible) << c.typed;
    // A name goes back to the system as it was typed, each character in its own form.
    if (c.expressible) {
      EXPECT_EQ(systemNameOf(typed.text), c.typed);
    }
  }
  EXPECT_EQ(systemNameOf(FileName(testing::cp932("a～b.csv"))), "a～b.csv");  // no form said
  EXPECT_EQ(systemNameOf(FileName("a\x81")), std::nullopt);  // no CP932
  EXPECT_EQ(systemNameOf(FileName(std::string("a\0b", 3))), std::nullopt);
}

}  // namespace
}  // namespace kuwake::services
