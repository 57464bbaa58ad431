// The Windows codec: CP932 to UTF-16 for names and the console window, and typed UTF-16 to
// CP932, through code page 932 whatever the ANSI code page of the process.
#include "services/process/wide_text.h"

#include <gtest/gtest.h>

#include "support/cp932.h"

namespace kuwake::services {
namespace {

TEST(WideText, NamesConvertOnlyWhenEveryByteIsCp932) {
  EXPECT_EQ(wideFromCp932(testing::cp932("変換テーブル.DAT")), L"変換テーブル.DAT");
  // 0x5C as the trail byte of 表 is no folder separator.
  EXPECT_EQ(wideFromCp932("\x95\x5C.csv"), L"表.csv");
  EXPECT_EQ(wideFromCp932("a\x81"), std::nullopt);  // a lead byte without its trail
  EXPECT_EQ(wideFromCp932("\x85\x40"), std::nullopt);  // an unassigned code
  EXPECT_EQ(wideFromCp932(std::string("a\0b", 3)), std::nullopt);
}

TEST(WideText, ConsoleTextShowsWhatIsNotCp932AsAQuestionMark) {
  EXPECT_EQ(wideForConsole(testing::cp932("中断しました KUWAKE[430行] ")),
            L"中断しました KUWAKE[430行] ");
  // One mark for the byte that begins no character, then the rest as it reads (as the
  // Linux side's iconv does): 0x85 0x40 is unassigned, 0x40 alone is "@".
  EXPECT_EQ(wideForConsole("a\x85\x40" "b\x81"), L"a?@b?");
}

TEST(WideText, TypedCharactersCp932CannotHoldBecomeTheGetaMark) {
  const std::string geta = "\x81\xAC";
  EXPECT_EQ(cp932FromTyped(L"住所録.csv"), testing::cp932("住所録.csv"));
  EXPECT_EQ(cp932FromTyped(L"a\u00E9b"), "a" + geta + "b");        // é
  EXPECT_EQ(cp932FromTyped(L"x\U0001F600y"), "x" + geta + "y");    // one mark for a pair
  EXPECT_EQ(cp932FromTyped(L"?"), "?");  // a real question mark stays one
}

}  // namespace
}  // namespace kuwake::services
