#include "ward/conversion_table.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "ward/town_variants.h"
#include "ward/ward_fixtures.h"

namespace kuwake::ward {
namespace {

using testing::cp932;

std::vector<std::string> cp932Of(const std::vector<std::string>& utf8Texts) {
  std::vector<std::string> result;
  for (const std::string& text : utf8Texts) result.push_back(cp932(text));
  return result;
}

// The defaulted comparison lets whole lists be checked at once, so a wrong order of entries fails
// as well as a wrong town or ward.
struct StoredEntry {
  std::string town;
  std::size_t wardNumber;
  bool operator==(const StoredEntry&) const = default;
};

std::vector<StoredEntry> entriesOf(const ConversionTable& table) {
  std::vector<StoredEntry> entries;
  // Entry numbers start at 1, so the last valid one equals entryCount().
  for (std::size_t number = 1; number <= table.entryCount(); ++number) {
    entries.push_back({table.entry(number).town, table.entry(number).wardNumber});
  }
  return entries;
}

// Entries written with UTF-8 towns, as CP932 entries.
std::vector<StoredEntry> cp932Entries(const std::vector<StoredEntry>& utf8Entries) {
  std::vector<StoredEntry> entries;
  for (const StoredEntry& entry : utf8Entries) {
    entries.push_back({cp932(entry.town), entry.wardNumber});
  }
  return entries;
}

// The order of the variants counts: first the forms of ヶ, then of 之, then of 野, each replacing one
// character of the original line. 向ヶ丘之町上野 thus gives 5 + 3 + 2 = 10 and no combinations. 之 is
// dropped only when something follows it, so 北之 has two forms where 北之町 has three. 野 counts from
// byte 3 on.
TEST(FoldVariants, AddsTheFormsOfTheFirstOfEachCharacter) {
  const struct {
    const char* line;
    std::vector<std::string> variants;
  } cases[] = {
      {"向ヶ丘町", {"向ケ丘町", "向が丘町", "向ガ丘町", "向ヵ丘町", "向丘町"}},
      {"北之町", {"北ノ町", "北の町", "北町"}},
      {"北之", {"北ノ", "北の"}},
      {"上野芝町", {"上ノ芝町", "上の芝町"}},
      {"野田", {}},
      {"a野", {}},            // 野 at byte 2
      {"ab野", {"abノ", "abの"}},
      {"向ヶ丘之町上野",
       {"向ケ丘之町上野", "向が丘之町上野", "向ガ丘之町上野", "向ヵ丘之町上野", "向丘之町上野",
        "向ヶ丘ノ町上野", "向ヶ丘の町上野", "向ヶ丘町上野", "向ヶ丘之町上ノ", "向ヶ丘之町上の"}},
      {"ヶ丘ヶ", {"ケ丘ヶ", "が丘ヶ", "ガ丘ヶ", "ヵ丘ヶ", "丘ヶ"}},  // a second ヶ stays
      {"之之", {"ノ之", "の之", "之"}},
      {"三原台", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(foldVariants(cp932(c.line)), cp932Of(c.variants)) << c.line;
  }
}

// The second byte of 宴 (0x89 0x83) and the first byte of 野 spell ヶ.
TEST(FoldVariants, FindsCharactersAcrossCharacterBoundaries) {
  const std::string line = cp932("宴野町");
  const std::vector<std::string> variants = foldVariants(line);
  // The bytes are 89 83 96 EC 92 AC. The 83 96 across the first two characters gives five ヶ forms,
  // and 野 at byte 3 gives two more.
  ASSERT_EQ(variants.size(), 7u);
  EXPECT_EQ(variants[0], "\x89" + cp932("ケ") + "\xEC" + cp932("町"));
  EXPECT_EQ(variants[4], "\x89\xEC" + cp932("町"));
  EXPECT_EQ(variants[5], cp932("宴ノ町"));
}

TEST(ConversionTableLines, NumberWardsBySectionMarksAndKeepTheirOrder) {
  // A line is a section mark only when its first byte is an ASCII semicolon, so the lines starting
  // with a blank or a full-width semicolon are stored as towns. Text after the mark does not
  // matter, and two bare marks in a row both count: after ward 2 they lead to 4 for the second 堺町.
  const ConversionTable table = tableOf({"前町", ";", "堺町", "北之町", ";中区", "中町", " ;空白",
                                         "；全角", ";", ";", "堺町", "末町 "});
  const std::vector<StoredEntry> expected = {
      {"前町", 0}, {"堺町", 1},   {"北之町", 1}, {"北ノ町", 1}, {"北の町", 1}, {"北町", 1},
      {"中町", 2}, {" ;空白", 2}, {"；全角", 2}, {"堺町", 4},   {"末町 ", 4}};
  EXPECT_EQ(entriesOf(table), cp932Entries(expected));
  EXPECT_EQ(table.findFirstEntry(cp932("堺町")), 2u);  // the first of two equal towns
  EXPECT_EQ(table.findFirstEntry(cp932("北の町")), 5u);
  EXPECT_EQ(table.findFirstEntry(cp932("末町 ")), 11u);
  EXPECT_FALSE(table.findFirstEntry(cp932("末町")));   // the trailing blank is part of it
  EXPECT_FALSE(table.findFirstEntry(cp932(";中区")));
}

TEST(ConversionTableLines, StopSearchingAtTheFirstEmptyTown) {
  // The empty line takes entry number 2, which puts 後町 at 3. It ends the searchable part but not
  // the storing, and looking up the empty town itself finds nothing.
  const ConversionTable table = tableOf({";", "前町", "", "後町", "野々宮", "前町"});
  EXPECT_EQ(table.entryCount(), 5u);
  EXPECT_EQ(table.entry(3).town, cp932("後町"));
  EXPECT_EQ(table.findFirstEntry(cp932("前町")), 1u);
  EXPECT_FALSE(table.findFirstEntry(cp932("後町")));
  EXPECT_FALSE(table.findFirstEntry(cp932("野々宮")));
  EXPECT_FALSE(table.findFirstEntry(""));
}

// count copies of utf8Line added to table.
void addLines(ConversionTable& table, std::size_t count, std::string_view utf8Line) {
  // The count is of lines, not entries: a line with variants fills several entries.
  for (std::size_t i = 0; i < count; ++i) table.addLine(cp932(utf8Line));
}

TEST(ConversionTableLines, HoldAThousandEntriesAndFailOnTheNext) {
  ConversionTable full;
  // Each line stores the town and its five ヶ forms, so 166 lines make 166 * 6 = 996 entries. 町 has
  // no variants, and four more lines fill the table to exactly 1000.
  addLines(full, 166, "向ヶ丘町");
  EXPECT_EQ(full.entryCount(), 996u);
  addLines(full, 4, "町");
  EXPECT_EQ(full.entryCount(), 1000u);
  EXPECT_EQ(full.entry(1000).town, cp932("町"));
  // The 167th line needs entries 997 to 1002; storing the 1001st fails.
  EXPECT_EQ(failureCode([] {
              ConversionTable table;
              addLines(table, 167, "向ヶ丘町");
            }),
            9);
  EXPECT_EQ(failureCode([&] { addLines(full, 1, "町"); }), 9);
}

// The index must answer exactly as reading the entries in order does: the first equal
// entry, and nothing at or after the first empty town.
std::optional<std::size_t> linearFirstEntry(const ConversionTable& table,
                                            std::string_view town) {
  for (std::size_t number = 1; number <= table.entryCount(); ++number) {
    const std::string& stored = table.entry(number).town;
    // This test must come before the comparison, or a search for the empty town would return its
    // number instead of nothing.
    if (stored.empty()) return std::nullopt;
    if (stored == town) return number;
  }
  return std::nullopt;
}

TEST(ConversionTable, IndexAgreesWithReadingTheEntriesInOrder) {
  const std::vector<std::string> towns = {cp932("三原台"), cp932("北之町"), cp932("北ノ町"),
                                          "a",             "a ",            "",
                                          cp932("町"),     "\x83",          "\x83\x96",
                                          // Of every length the look-up reads by words,
                                          // differing in one middle byte only.
                                          "abXde", "abYde", "abcXefg", "abcYefg",
                                          "abcdXfghi", "abcdYfghi", "abcdefXhijklm",
                                          "abcdefYhijklm", "abcdefghijklmnoXqrstu",
                                          "abcdefghijklmnoYqrstu",
                                          // Each side of the lengths the keys change at.
                                          "abc", "abX", "abcd", "abXd", "abcdefgh", "abcXefgh",
                                          "abcdefghijklmnop", "abcdefgXijklmnop",
                                          "abcdefghijklmXop", "abcdefghijklmnopq",
                                          "abcdefghXjklmnopq"};
  std::mt19937 random(20240601);
  auto pick = [&](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  for (int round = 0; round < 300; ++round) {
    ConversionTable table;
    const std::size_t count = pick(round % 10 == 0 ? 1001 : 40);
    for (std::size_t i = 0; i < count; ++i) {
      // Empty towns are rarer than others, so that most tables have a searchable part.
      std::string town = towns[pick(towns.size())];
      if (town.empty() && pick(4) != 0) town = towns[0];
      table.store(town, pick(10));
    }
    for (const std::string& town : towns) {
      EXPECT_EQ(table.findFirstEntry(town), linearFirstEntry(table, town)) << round;
    }
  }
}

// Hundreds of towns of one length that differ only in their last two bytes, so that they
// crowd the same slots and every probe meets towns that share all the rest.
TEST(ConversionTable, TellsApartTownsThatDifferOnlyAtTheEnd) {
  for (const std::size_t length : {5u, 7u, 12u, 16u, 20u}) {
    ConversionTable table;
    std::vector<std::string> towns;
    for (std::size_t k = 0; k < 1000; ++k) {
      std::string town(length, 'a');
      town[length - 2] = static_cast<char>('a' + k / 26 % 26);
      town[length - 1] = static_cast<char>('a' + k % 26);
      if (k % 2 == 0) table.store(town, 1 + k % 7);
      towns.push_back(std::move(town));
    }
    for (const std::string& town : towns) {
      EXPECT_EQ(table.findFirstEntry(town), linearFirstEntry(table, town)) << town;
    }
  }
}

// A town of every length the keys are built at, looked up on its own and as the start of a
// longer text whose bytes past the town must not count; the ward number of a town beyond
// what names a ward is kept too.
TEST(ConversionTable, FindsTheWardNumberOfATownThatBeginsALongerText) {
  const std::string letters = "abcdefghijklmnopqrstu";
  ConversionTable table;
  for (std::size_t length = 1; length <= letters.size(); ++length) {
    table.store(letters.substr(0, length), length == 21 ? 5000 : length % 9);
  }
  for (std::size_t length = 1; length <= letters.size(); ++length) {
    const std::string town = letters.substr(0, length);
    const std::size_t wardNumber = length == 21 ? 5000 : length % 9;
    EXPECT_EQ(table.findWardNumber(town), wardNumber) << length;
    for (const std::string& after :
         {std::string("1"), std::string(20, 'v'), std::string(1, '\0')}) {
      const std::string text = town + after + std::string(16, 'w');
      EXPECT_EQ(table.findWardNumberOfLeading(text, length), wardNumber) << length;
    }
  }
  EXPECT_EQ(table.findWardNumber("abX"), 0u);
  EXPECT_EQ(table.findWardNumberOfLeading("abXdefghijklmnopqrs", 3), 0u);
  EXPECT_EQ(table.findWardNumberOfLeading(letters + "v", letters.size() + 1), 0u);
}

TEST(ConversionTable, KeepsItsIndexWhenMoved) {
  ConversionTable table;
  table.store("a", 1);  // short enough to live inside the string object
  // A string this long typically keeps its characters on the heap, while the short one's change
  // address with the string object. An index that referred to characters in place could survive a
  // move for one and break for the other, so both are looked up after a move construction and a
  // move assignment.
  table.store(std::string(100, 'b'), 2);
  ConversionTable moved = std::move(table);
  ConversionTable assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.findFirstEntry("a"), 1u);
  EXPECT_EQ(assigned.findFirstEntry(std::string(100, 'b')), 2u);
}

}  // namespace
}  // namespace kuwake::ward
