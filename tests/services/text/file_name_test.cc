#include "services/text/file_name.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/failure.h"
#include "services/text/utf8_name.h"
#include "support/cp932.h"

namespace kuwake::services {
namespace {

using testing::cp932;

// UTF-8 into a name and back: each two-form character keeps the form it came in, and a
// character CP932 gives back only as another one is no character of a name.
TEST(Utf8Name, KeepsEachCharacterOfTwoFormsAsItCame) {
  const struct {
    const char* utf8;
    std::string cp932;  // with the geta mark where a character cannot be held
    bool expressible;
  } cases[] = {
      {"a〜b～c.csv", cp932("a～b～c.csv"), true},
      {"−－‖∥¢£¬—", cp932("－－∥∥￠￡￢―"), true},
      {"住所録.csv", cp932("住所録.csv"), true},
      {"café.csv", cp932("caf〓.csv"), false},
      {"𠮷.csv", cp932("〓.csv"), false},
      {"a¥b‾c", cp932("a〓b〓c"), false},  // CP932 holds them as \ and ~
      {"bad\xFF\xFE.csv", cp932("bad〓〓.csv"), false},
      {"\xE3\x80", cp932("〓〓"), false},  // a sequence cut short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    const TypedText typed = typedFromUtf8(c.utf8);
    EXPECT_EQ(typed.text.bytes(), c.cp932);
    EXPECT_EQ(typed.expressible, c.expressible);
    if (c.expressible) {
      EXPECT_EQ(typed.name(), typed.text);
    } else {
      EXPECT_THROW((void)typed.name(), Failure);
    }
  }
}

// The spellings a missing name is tried in: one character switched, nearest first, then
// two; a name whose parts are cut and joined keeps the forms of its characters.
TEST(FileName, OtherSpellingsSwitchOneCharacterThenMore) {
  FileName name;
  name.append(cp932("x"));
  name.append(cp932("～"), true);  // its CP932, given as 〜 U+301C
  name.append(cp932("y－z.csv"));
  ASSERT_EQ(name.twoFormOffsets(), (std::vector<std::size_t>{1, 4}));
  const std::vector<FileName> others = otherSpellings(name);
  ASSERT_EQ(others.size(), 3u);
  EXPECT_FALSE(others[0].inSecondForm(1));
  EXPECT_FALSE(others[0].inSecondForm(4));
  EXPECT_TRUE(others[1].inSecondForm(1));
  EXPECT_TRUE(others[1].inSecondForm(4));
  EXPECT_FALSE(others[2].inSecondForm(1));
  EXPECT_TRUE(others[2].inSecondForm(4));
  EXPECT_TRUE(otherSpellings(FileName(cp932("住所録.csv"))).empty());
  // Only whole characters count: here 0x81 is the trail byte of the character before.
  EXPECT_TRUE(FileName("\x88\x81\x60").twoFormOffsets().empty());

  FileName joined = name.part(0, 3);
  joined.append("_NEW");
  joined.appendName(name.part(3));
  EXPECT_EQ(joined.bytes(), cp932("x～_NEWy－z.csv"));
  EXPECT_TRUE(joined.inSecondForm(1));
  EXPECT_FALSE(joined.inSecondForm(8));
  EXPECT_EQ(otherSpellings(joined).size(), 3u);
  EXPECT_EQ(name.withInserted(3, "_NEW"), joined);  // in one step, with the same forms
  EXPECT_EQ(typedFromUtf8("x〜y－z.csv").text, name);
}

}  // namespace
}  // namespace kuwake::services
