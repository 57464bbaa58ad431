#include "ward/town_lookup.h"

#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/cp932.h"

namespace kuwake::ward {
namespace {

using testing::cp932;

TEST(CutTownName, EndsAtTheFirstDigitOrSeparatorCharacter) {
  const struct {
    std::string remainder;
    std::string town;
  } cases[] = {
      {cp932("三原台2-11-7"), cp932("三原台")},
      {cp932("三原台２丁目"), cp932("三原台")},
      {cp932("三原台　２丁目"), cp932("三原台　")},  // a full-width space is part of it
      {cp932("八田寺町 40"), cp932("八田寺町")},
      {cp932("北町,1"), cp932("北町")},
      {cp932("北町:1"), cp932("北町")},
      {cp932("12番"), ""},
      {cp932("０丁目"), ""},
      {cp932("丁目-の番地ＡＢx"), cp932("丁目-の番地ＡＢx")},
      // Whole characters: 奄 (0x89 0x82) and O do not hold the full-width ０ (0x82 0x4F),
      // and 0x81 0x31 is one character, not a "1".
      {cp932("奄O3"), cp932("奄O")},
      {"\x81\x31" + cp932("町5"), "\x81\x31" + cp932("町")},
      {cp932("町") + "\x82", cp932("町") + "\x82"},  // a lead byte at the end stands alone
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cutTownName(cases[i].remainder), cases[i].town) << "case " << i;
  }
}

}  // namespace
}  // namespace kuwake::ward
