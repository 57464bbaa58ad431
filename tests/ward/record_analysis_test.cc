#include "ward/record_analysis.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/text/byte_text.h"
#include "support/cp932.h"
#include "ward/conversion_table.h"
#include "ward/split_town_rules.h"
#include "ward/ward_fixtures.h"
#include "ward/ward_names.h"

namespace kuwake::ward {
namespace {

using testing::cp932;

struct Case {
  const char* before;  // UTF-8
  const char* after;
  bool recordConverted;
  std::vector<std::size_t> resumeOffsets;
};

// The built-in tables and a conversion table file with 三原台 in 南区 (5), 八田寺町 in
// 中区 (2) and 三原台 behind a full-width space in 堺区 (1).
class RecordAnalysisTest : public ::testing::Test {
 protected:
  void expectConversions(const std::vector<Case>& cases) const {
    for (const Case& c : cases) {
      const Conversion conversion = convertRecord(analysis, cp932(c.before));
      EXPECT_EQ(conversion.record, cp932(c.after)) << c.before;
      EXPECT_EQ(conversion.recordConverted, c.recordConverted) << c.before;
      EXPECT_EQ(conversion.resumeOffsets, c.resumeOffsets) << c.before;
    }
  }

  const WardNames& wardNames = kWardNames;
  const SplitTownRules splitTownRules = builtInSplitTownRules();
  const ConversionTable table = tableOf({";堺区", "　三原台", ";中区", "八田寺町", ";東区",
                                         ";西区", ";南区", "三原台", ";北区", ";美原区"});
  const RecordAnalysis analysis{wardNames, splitTownRules, table};
};

TEST_F(RecordAnalysisTest, InsertsTheWardOfTheRulesOrTheTable) {
  expectConversions({
      {"大阪府堺市三原台2-11-7", "大阪府堺市中区三原台2-11-7", true, {14}},
      {"堺市三原台1-1-1", "堺市南区三原台1-1-1", true, {8}},
      {"堺市 八田寺町40-2", "堺市西区 八田寺町40-2", true, {8}},  // rule before table
      {"堺市八田寺町", "堺市中区八田寺町", true, {8}},
      {"堺市1-2", "堺市1-2", false, {1}},
      {"堺市未知町5", "堺市未知町5", false, {6}},
      {"堺市三原台　２丁目", "堺市三原台　２丁目", false, {8}},
      {"堺市三原台2-11-7 堺市三原台1-1-1", "堺市中区三原台2-11-7 堺市南区三原台1-1-1", true,
       {8, 29}},
  });
}

TEST_F(RecordAnalysisTest, LeavesWardsAloneAndRenamesMiharaTown) {
  expectConversions({
      {"堺市北区三原台1", "堺市北区三原台1", false, {4}},
      {"堺市 北区三原台1", "堺市 北区三原台1", false, {5}},
      {"堺市美原区黒山", "堺市美原区黒山", false, {4}},
      {"堺市,美原町黒山", "堺市,美原区黒山", true, {11}},
      {"堺市美原町", "堺市美原区", true, {10}},
      {"住所堺市", "住所堺市", false, {8}},
      {"堺市 ,: ", "堺市 ,: ", false, {8}},
      {"堺市　三原台", "堺市堺区　三原台", true, {8}},  // a full-width space is no separator
      {"堺市区中三原台1", "堺市区中三原台1", false, {4}},  // 区中 stands in 堺区中区…
      {"堺市北", "堺市北", false, {4}},
      {"堺市美原", "堺市美原", false, {4}},
      {"堺市北区本町堺市美原町", "堺市北区本町堺市美原区", true, {4, 22}},
      {"堺市美原町堺市未知町", "堺市美原区堺市未知町", true, {10, 16}},  // stays converted
  });
}

// A matching entry of ward number 0 (before the first section mark) or 8 (after an eighth)
// names no ward: nothing is inserted, and a later entry of the same town is not consulted.
TEST(RecordAnalysis, ConvertsNothingForAnEntryThatNamesNoWard) {
  const WardNames& wardNames = kWardNames;
  const SplitTownRules splitTownRules = builtInSplitTownRules();
  const ConversionTable table =
      tableOf({"前町", ";", "前町", "一町", ";", ";", ";", ";", ";", ";", ";", "八町", "一町"});
  const RecordAnalysis analysis(wardNames, splitTownRules, table);
  const struct {
    const char* record;
    std::size_t resumeOffset;
  } cases[] = {{"堺市前町1", 4}, {"堺市八町", 4}, {"x堺市前町", 5}};
  for (const auto& c : cases) {
    const Conversion conversion = convertRecord(analysis, cp932(c.record));
    EXPECT_EQ(conversion.record, cp932(c.record));
    EXPECT_FALSE(conversion.recordConverted) << c.record;
    EXPECT_EQ(conversion.resumeOffsets, std::vector<std::size_t>{c.resumeOffset}) << c.record;
  }
  EXPECT_EQ(convertRecord(analysis, cp932("堺市一町")).record, cp932("堺市堺区一町"));

  const ConversionTable onlyTowns = tableOf({"三原台", "八田寺町"});
  const RecordAnalysis noSections(wardNames, splitTownRules, onlyTowns);
  const Conversion conversion = convertRecord(noSections, cp932("堺市八田寺町 堺市三原台1"));
  EXPECT_EQ(conversion.record, cp932("堺市八田寺町 堺市三原台1"));
  EXPECT_FALSE(conversion.recordConverted);
}

std::string hex(std::string_view bytes) {
  std::string text;
  char digits[4];
  for (const char byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(byte));
    text += digits;
  }
  return text;
}

// One change a call made: a ward inserted, or 美原町 turned into 美原区, at a 0-based offset.
// Random records of city names, wards, towns, separators, digits and stray bytes, analysed
// occurrence by occurrence. Every call must leave the record as it was, insert one ward
// name right after its 堺市, or turn one 美原町 into 美原区; the loop must end; and the
// changes reported against the record as read must give the record stepped to.
TEST(RecordAnalysis, ChangesRecordsOnlyByInsertingWardsAndRenamingMiharaTown) {
  const WardNames& wardNames = kWardNames;
  const SplitTownRules splitTownRules = builtInSplitTownRules();
  const ConversionTable table = tableOf({"前町", ";", "向ヶ丘町", "三原台", ";", "八田寺町",
                                         "北之町", ";", "", "末町", ";", ";", ";", "太平寺", ";",
                                         ";", "八町"});
  const RecordAnalysis analysis(wardNames, splitTownRules, table);

  const std::string city = cp932("堺市");
  const std::string miharaTown = cp932("美原町");
  const std::string miharaWard = cp932("美原区");
  std::vector<std::string> wards;
  for (std::size_t number = 1; number <= WardNames::kWardCount; ++number) {
    wards.emplace_back(wardNames.names[number]);
  }
  std::vector<std::string> towns = {miharaTown};
  for (const char* utf8Town : {"三原台", "八田寺町", "太平寺", "東上野芝町", "向ヶ丘町",
                               "向ケ丘町", "北ノ町", "前町", "八町", "末町", "未知町", "区中"}) {
    towns.push_back(cp932(utf8Town));
  }
  const std::vector<std::string> separators = {" ", ",", ":"};
  std::vector<std::string> pieces = {city, miharaWard, "1", "2", "7", "40", "-", "\x82"};
  for (const char* utf8Piece : {"堺", "市", "２", "１１", "７", "丁目", "番", "　", "の"}) {
    pieces.push_back(cp932(utf8Piece));
  }
  pieces.insert(pieces.end(), separators.begin(), separators.end());
  pieces.insert(pieces.end(), wards.begin(), wards.end());
  pieces.insert(pieces.end(), towns.begin(), towns.end());

  std::mt19937 random(7);
  auto pick = [&](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  std::size_t insertions = 0;
  std::size_t renames = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string source;
    for (std::size_t count = pick(14); count > 0; --count) {
      switch (pick(6)) {
        case 0:
          source += static_cast<char>(pick(256));
          break;
        case 1:  // much of an address, so that towns often follow 堺市
          source += city + (pick(3) == 0 ? separators[pick(3)] : "") + towns[pick(towns.size())] +
                    pieces[pick(pieces.size())] + pieces[pick(pieces.size())];
          break;
        default:
          source += pieces[pick(pieces.size())];
      }
    }

    // Stepped as the record loop reads: each change made to the record before the next
    // 堺市 is searched in it, from where the analysis resumes.
    std::string record = source;
    std::vector<services::TextEdit> edits;
    std::size_t calls = 0;
    for (std::size_t cityOffset = services::findOffset(record, city);
         cityOffset != services::kNotFound;) {
      ASSERT_LE(++calls, source.size()) << hex(source);
      edits.clear();
      std::size_t resumeOffset = analysis.analyse(record, cityOffset, edits);
      ASSERT_GE(resumeOffset, cityOffset) << hex(source);
      ASSERT_LE(resumeOffset, record.size()) << hex(source);
      ASSERT_LE(edits.size(), 1u) << hex(source);
      if (!edits.empty()) {
        const services::TextEdit& edit = edits.front();
        if (edit.removed == 0) {
          // A ward right after its 堺市; the next search starts behind the 堺市, so that the
          // ward is never searched.
          ASSERT_EQ(edit.offset, cityOffset + city.size()) << hex(source);
          ASSERT_NE(std::find(wards.begin(), wards.end(), edit.inserted), wards.end()) << hex(source);
          ASSERT_EQ(resumeOffset, edit.offset) << hex(source);
          ++insertions;
        } else {
          ASSERT_EQ(record.substr(edit.offset, edit.removed), miharaTown) << hex(source);
          ASSERT_EQ(edit.inserted, miharaWard) << hex(source);
          ASSERT_EQ(resumeOffset, edit.offset + edit.removed) << hex(source);
          ++renames;
        }
        const std::size_t sizeBefore = record.size();
        record = services::editedText(record, edits);
        resumeOffset += record.size() - sizeBefore;
      }
      cityOffset = services::findOffset(record, city, resumeOffset);
    }
    // The occurrence loop over the 堺市 of the record as read reports the same changes
    // against it.
    const bool recordConverted = record != source;
    std::vector<std::size_t> cities;
    services::findCopies(source, city, cities);
    ASSERT_EQ(analysis.convertRecord(source, cities, edits), recordConverted) << hex(source);
    ASSERT_EQ(services::editedText(source, edits), record) << hex(source);
    std::string inPlace = source;
    ASSERT_EQ(analysis.convertRecord(inPlace), recordConverted) << hex(source);
    ASSERT_EQ(inPlace, record) << hex(source);
  }
  // The mix must exercise both kinds of change, not only records left alone.
  EXPECT_GT(insertions, 1000u);
  EXPECT_GT(renames, 1000u);
}

}  // namespace
}  // namespace kuwake::ward
