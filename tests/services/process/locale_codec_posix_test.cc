// Typed text from a UTF-8 terminal (the test program keeps the C locale, which the codec
// takes as UTF-8), and names spelled back for it.
#include "services/process/locale_codec.h"

#include <iconv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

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

// The plain reading of terminal text: iconv over the whole text, a "?" for each byte at
// which it stops, going on after it.
std::string terminalTextByIconv(std::string_view cp932) {
  const iconv_t handle = iconv_open("UTF-8", "CP932");
  EXPECT_NE(handle, reinterpret_cast<iconv_t>(-1));
  std::string out(cp932.size() * 4, '\0');
  char* src = const_cast<char*>(cp932.data());
  std::size_t srcLeft = cp932.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  while (srcLeft > 0 &&
         iconv(handle, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
    EXPECT_TRUE(errno == EILSEQ || errno == EINVAL) << errno;
    *dst++ = '?';
    --dstLeft;
    ++src;
    --srcLeft;
  }
  iconv_close(handle);
  out.resize(out.size() - dstLeft);
  return out;
}

// A UTF-8 terminal shows CP932 text character by character, each character converted once;
// text with a byte that is no character goes through iconv whole. Either way the bytes are
// iconv's own over the whole text.
TEST(ToTerminalText, CharacterByCharacterAgreesWithIconvOverTheWhole) {
  const std::vector<std::string> pieces = {
      testing::cp932("堺市北区"), testing::cp932("変換中"), testing::cp932("ｱｲｳ"),
      testing::cp932("～−¢"),     "s1.csv",                 " ",
      "\x5C\x7E",                 "\x88\x9F",               "\x81",   // a lead byte alone
      "\x85\x40",                 "\x80",                   "\xA0",   // no characters
      "\xFD",                     "\x81\x20",               "\xED\x40", "\xFA\x40"};
  const auto hex = [](std::string_view bytes) {
    std::string shown;
    for (const char byte : bytes) shown += std::to_string(static_cast<unsigned char>(byte)) + " ";
    return shown;
  };
  std::mt19937 random(20270103);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (std::size_t k = random() % 7; k > 0; --k) text += pieces[random() % pieces.size()];
    std::string shown = "x";  // what the terminal had before it
    appendTerminalText(shown, text);
    EXPECT_EQ(shown, "x" + terminalTextByIconv(text)) << hex(text);
  }
}

}  // namespace
}  // namespace kuwake::services
