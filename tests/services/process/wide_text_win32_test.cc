// The Windows codec: CP932 to UTF-16 for names and the console window, and typed UTF-16 to
// CP932, through code page 932 whatever the ANSI code page of the process.
#include "services/process/wide_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cp932.h"

namespace kuwake::services {
namespace {

TEST(WideText, NamesConvertOnlyWhenEveryByteIsCp932) {
  EXPECT_EQ(wideFromName(testing::cp932("変換テーブル.DAT")), L"変換テーブル.DAT");
  // 0x5C as the trail byte of 表 is no folder separator.
  EXPECT_EQ(wideFromName("\x95\x5C.csv"), L"表.csv");
  EXPECT_EQ(wideFromName("a\x81"), std::nullopt);  // a lead byte without its trail
  EXPECT_EQ(wideFromName("\x85\x40"), std::nullopt);  // an unassigned code
  EXPECT_EQ(wideFromName(std::string("a\0b", 3)), std::nullopt);
}

// The console text in pieces of at most pieceUnits units, joined.
std::wstring consoleText(std::string_view cp932, std::size_t pieceUnits) {
  std::wstring shown;
  std::vector<wchar_t> out(pieceUnits);
  while (!cp932.empty()) {
    const ConsolePiece piece = wideForConsole(cp932, out);
    if (piece.bytes == 0) return L"(no progress)";
    shown.append(out.data(), piece.units);
    cp932.remove_prefix(piece.bytes);
  }
  return shown;
}

TEST(WideText, ConsoleTextShowsWhatIsNotCp932AsAQuestionMark) {
  const struct {
    std::string cp932;
    std::wstring shown;
  } cases[] = {
      {testing::cp932("中断しました KUWAKE[430行] "), L"中断しました KUWAKE[430行] "},
      // One mark for the byte that begins no character, then the rest as it reads (as the
      // Linux side's iconv does): 0x85 0x40 is unassigned, 0x40 alone is "@"; 0x85 0x81
      // is unassigned, and 0x81 0x40 then the ideographic space.
      {"a\x85\x40" "b\x81", L"a?@b?"},
      {"\x85\x81\x40" "c\x85", L"?\u3000c?"},
  };
  // Cut into pieces anywhere, the text shows as it does whole.
  for (const auto& c : cases) {
    for (const std::size_t pieceUnits : {std::size_t{2}, std::size_t{3}, std::size_t{1024}}) {
      EXPECT_EQ(consoleText(c.cp932, pieceUnits), c.shown) << pieceUnits;
    }
  }
}

// Typed text keeps the form of each two-form character, and a name spelled back from it
// is what was typed; a character CP932 cannot hold as itself is the geta mark, and the
// text names no file.
TEST(WideText, TypedTextKeepsItsFormsAndRefusesWhatCp932Lacks) {
  const std::string geta = "\x81\xAC";
  const struct {
    const wchar_t* typed;
    std::string cp932;
    bool expressible;
  } cases[] = {
      {L"住所録.csv", testing::cp932("住所録.csv"), true},
      {L"a\u301Cb\uFF5Ec\u2212d\uFF0D", testing::cp932("a～b～c－d－"), true},
      {L"a\u00E9b", "a" + geta + "b", false},      // é
      {L"x\U0001F600y", "x" + geta + "y", false},  // one mark for a pair
      {L"a\u00A5b", "a" + geta + "b", false},      // ¥, which CP932 holds only as \ .
      {L"?", "?", true},                           // a real question mark stays one
  };
  for (const auto& c : cases) {
    const TypedText text = cp932FromTyped(c.typed);
    EXPECT_EQ(text.text.bytes(), c.cp932);
    EXPECT_EQ(text.expressible, c.expressible);
    if (c.expressible) {
      EXPECT_EQ(wideFromName(text.text), std::wstring(c.typed));
    }
  }
}

}  // namespace
}  // namespace kuwake::services
