#include "ward/split_town_rules.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "ward/city_words.h"
#include "ward/town_lookup.h"
#include "ward/ward_names.h"

namespace kuwake::ward {
namespace {

using testing::cp932;

TEST(CityWords, AreTheCp932SpellingOfTheirWords) {
  EXPECT_EQ(kCity, cp932("堺市"));
  EXPECT_EQ(kTwoCharacterWardNames, cp932("堺区中区東区西区南区北区"));
  EXPECT_EQ(kMiharaWard, cp932("美原区"));
  EXPECT_EQ(kMiharaTown, cp932("美原町"));
}

TEST(WardNames, NumberTheSevenWardsFromOne) {
  const WardNames& wardNames = kWardNames;
  const char* const expected[] = {"堺区", "中区", "東区", "西区", "南区", "北区", "美原区"};
  for (std::size_t number = 1; number <= 7; ++number) {
    ASSERT_TRUE(wardNames.wardName(number)) << number;
    EXPECT_EQ(*wardNames.wardName(number), cp932(expected[number - 1])) << number;
  }
  EXPECT_EQ(wardNames.names[0], "");
  EXPECT_FALSE(wardNames.wardName(0));
  EXPECT_FALSE(wardNames.wardName(8));
}

TEST(SplitTownRules, HoldTheBuiltInRowsAndEndWithTheEndRow) {
  const SplitTownRules rules = builtInSplitTownRules();
  ASSERT_EQ(rules.rows().size(), 29u);
  const SplitTownRule& first = rules.rows().front();
  EXPECT_EQ(first.townName, cp932("八田寺町"));
  EXPECT_EQ(first.from1, 40u);
  EXPECT_EQ(first.to1, 40u);
  EXPECT_EQ(first.from2, 1u);
  EXPECT_EQ(first.to2, 3u);
  EXPECT_EQ(first.from3, 0u);
  EXPECT_EQ(first.to3, 0u);
  EXPECT_EQ(first.wardName, cp932("西区"));
  const SplitTownRule& last = rules.rows()[27];
  EXPECT_EQ(last.townName, cp932("東上野芝町"));
  EXPECT_EQ(last.wardName, cp932("北区"));
  const SplitTownRule& end = rules.rows().back();
  EXPECT_EQ(end.townName, "");
  EXPECT_EQ(end.wardName, "");
  EXPECT_EQ(end.from1 + end.to1 + end.from2 + end.to2 + end.from3 + end.to3, 0u);
  // Every row names one of the seven wards, so a lookup never inserts a stray text.
  const WardNames& wardNames = kWardNames;
  for (std::size_t row = 0; row + 1 < rules.rows().size(); ++row) {
    const std::string_view ward = rules.rows()[row].wardName;
    EXPECT_NE(std::find(wardNames.names.begin() + 1, wardNames.names.end(), ward),
              wardNames.names.end())
        << "row " << row + 1;
  }
}

TEST(ReadNumberRun, ReadsWholeDigitCharactersOfBothWidths) {
  const std::string tooLong(40, '9');
  const struct {
    std::string text;
    LotNumber value;
    std::size_t end;  // 0-based offset after the run
  } cases[] = {
      {"0727-1", 727, 4},
      {cp932("７2７番"), 727, 5},
      {cp932("０"), 0, 2},
      {cp932("丁目"), 0, 0},                 // no digit: an empty run is worth 0
      {"", 0, 0},
      {"\x82\x31", 0, 0},                    // a lead byte and "1" form one character, no digit
      {"12\x82", 12, 2},                     // a lead byte at the end stands alone
      {"\x82\x4E", 0, 0},                    // the bytes on either side of ０ to ９
      {"\x82\x59", 0, 0},
      {std::string(60, '0') + "5", 5, 61},   // leading zeros never overflow
      {tooLong + "-1", std::numeric_limits<LotNumber>::max(), 40},
      {"4294967296", std::numeric_limits<LotNumber>::max(), 10},
      {"4294967295", 4294967295u, 10},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::size_t offset = 0;
    EXPECT_EQ(readNumberRun(cases[i].text, offset), cases[i].value) << "case " << i;
    EXPECT_EQ(offset, cases[i].end) << "case " << i;
  }
}

// The outcome for the text that follows 堺市 and its separators, the town name cut as town
// lookup cuts it.
TEST(FindSplitTownWard, DecidesByTheFirstThreeNumbersAfterTheTown) {
  const SplitTownRules rules = builtInSplitTownRules();
  const struct {
    const char* remainder;
    const char* ward;  // "" for none
  } cases[] = {
      {"三原台２丁１１番７号", "中区"},
      {"三原台2-11-8", ""},
      {"三原台2丁目", ""},
      {"三原台4-107-16", "中区"},              // row 10, after rows 8 and 9 fail
      {"八田寺町40-3", "西区"},
      {"八田寺町40-4", ""},
      {"八田寺町40", ""},
      {"太平寺730番地", "南区"},
      {"太平寺0727", "南区"},
      {"太平寺７2７", "南区"},
      {"太平寺786 3", "南区"},
      {"太平寺786の3", "南区"},
      {"太平寺786", ""},
      {"竹城台1-13-8", ""},
      {"竹城台1-13-9", "中区"},
      {"東上野芝町1丁3番", "堺区"},
      {"東上野芝町２丁目", "北区"},
      {"東上野芝町3丁目", ""},
      {"小代, 292-1", "西区"},
      {"小代:の292-1", ""},
      {"三原台2丁目11番7号 TEL 072", "中区"},
      {"三原台2丁目11番 072", ""},
      {"三原台", ""},
      {"三原台東2-11-7", ""},                  // the town name must be equal, not a prefix
      {"未知町2-11-7", ""},
      {"太平寺000000000000000000000000000000727", "南区"},
      {"太平寺99999999999999999999999999999999999999999", ""},
      {"太平寺727999999999999999999999999999999", ""},
  };
  for (const auto& c : cases) {
    const std::string remainder = cp932(c.remainder);
    const auto ward = findSplitTownWard(rules, cutTownName(remainder), remainder);
    EXPECT_EQ(ward.value_or(""), cp932(c.ward)) << c.remainder;
  }
}

// A row reads only what its bounds ask for, so what follows the last examined number,
// a broken lead byte included, never changes the outcome.
TEST(MatchSplitTownRule, LooksAtNothingAfterTheLastExaminedNumber) {
  // The rows look into these.
  const std::string town = cp932("町");
  const std::string ward = cp932("堺区");
  const SplitTownRule firstNumberOnly{town, 5, 5, 0, 0, 0, 0, ward};
  const SplitTownRule threeNumbers{town, 1, 1, 2, 2, 3, 3, ward};
  EXPECT_TRUE(matchSplitTownRule(firstNumberOnly, cp932("町"), cp932("町5x9") + "\x82"));
  EXPECT_TRUE(matchSplitTownRule(threeNumbers, cp932("町"), cp932("町1丁目の2番地ー3号9")));
  EXPECT_FALSE(matchSplitTownRule(threeNumbers, cp932("町"), cp932("町1丁目の2番地ー")));
  EXPECT_FALSE(matchSplitTownRule(threeNumbers, cp932("町"), cp932("町 ,: 1-2")));
  EXPECT_TRUE(matchSplitTownRule(threeNumbers, cp932("町"), cp932("町 ,: 1-2-3")));
  // Text is passed over only on the way to a number that is examined next.
  const SplitTownRule firstAndThird{town, 1, 1, 0, 0, 2, 2, ward};
  EXPECT_FALSE(matchSplitTownRule(firstAndThird, cp932("町"), cp932("町1-2")));
  EXPECT_TRUE(matchSplitTownRule(firstAndThird, cp932("町"), cp932("町1 2")));
  // Whole characters: the second byte of 0x82 0x32 is passed over with it, never read as 2.
  EXPECT_TRUE(matchSplitTownRule(threeNumbers, cp932("町"), cp932("町1-") + "\x82\x32-2-3"));
}

}  // namespace
}  // namespace kuwake::ward

namespace kuwake::ward {
namespace {

TEST(FindSplitTownWard, TakesTheFirstMatchingRowOfInterleavedTownsAndStopsAtTheEndRow) {
  const auto row = [](const char* town, LotNumber from1, LotNumber to1, const char* ward) {
    return SplitTownRule{town, from1, to1, 0, 0, 0, 0, ward};
  };
  const SplitTownRule rows[] = {row("A", 1, 1, "w1"), row("B", 1, 9, "w2"), row("A", 2, 2, "w3"),
                                row("A", 2, 3, "w4"), row("", 0, 0, ""),  row("A", 5, 5, "w5")};
  const SplitTownRules rules(rows);
  const struct {
    const char* remainder;  // the town is the one letter in front
    std::optional<std::string_view> ward;
  } cases[] = {{"A1", "w1"}, {"A2", "w3"}, {"A3", "w4"}, {"B4", "w2"},
               {"A5", std::nullopt},  // its row stands after the end row
               {"C1", std::nullopt}};
  for (const auto& c : cases) {
    const std::string_view remainder = c.remainder;
    EXPECT_EQ(findSplitTownWard(rules, remainder.substr(0, 1), remainder), c.ward) << remainder;
  }
}

}  // namespace
}  // namespace kuwake::ward
