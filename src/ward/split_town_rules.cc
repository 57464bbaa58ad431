#include "ward/split_town_rules.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "services/byte_text.h"
#include "ward/address_characters.h"
#include "ward/city_words.h"
#include "ward/table_text.h"

namespace kuwake::ward {
namespace {

// The literals below are CP932 only when this file is compiled with -fexec-charset=CP932.
static_assert(std::string_view("堺市") == kCity, "compile ward/ with -fexec-charset=CP932");

// townName, from1, to1, from2, to2, from3, to3, wardName.
constexpr std::array<std::string_view, 29> kRuleLines = {
    "八田寺町,40,40,1,3,0,0,西区",
    "小代,292,292,1,1,0,0,西区",
    "三原台,2,2,11,11,7,7,中区",
    "三原台,2,2,11,11,9,17,中区",
    "三原台,2,2,11,11,21,21,中区",
    "三原台,3,3,59,59,2,18,中区",
    "三原台,3,3,59,59,21,25,中区",
    "三原台,4,4,60,60,1,1,中区",
    "三原台,4,4,107,107,3,12,中区",
    "三原台,4,4,107,107,16,21,中区",
    "竹城台,1,1,1,1,18,18,中区",
    "竹城台,1,1,13,13,5,7,中区",
    "竹城台,1,1,13,13,9,9,中区",
    "太平寺,508,508,5,5,0,0,南区",
    "太平寺,696,696,2,5,0,0,南区",
    "太平寺,724,724,1,1,0,0,南区",
    "太平寺,724,724,3,3,0,0,南区",
    "太平寺,725,725,1,1,0,0,南区",
    "太平寺,726,726,1,1,0,0,南区",
    "太平寺,727,727,0,0,0,0,南区",
    "太平寺,728,728,0,0,0,0,南区",
    "太平寺,728,728,1,1,0,0,南区",
    "太平寺,729,732,0,0,0,0,南区",
    "太平寺,733,733,1,2,0,0,南区",
    "太平寺,735,735,0,0,0,0,南区",
    "太平寺,786,786,3,3,0,0,南区",
    "東上野芝町,1,1,0,0,0,0,堺区",
    "東上野芝町,2,2,0,0,0,0,北区",
    R"("",0,0,0,0,0,0,"")",
};
static_assert(kRuleLines.size() <= SplitTownRules::kCapacity);

LotNumber readField(std::string_view field) {
  std::size_t offset = 0;
  return readNumberRun(field, offset);
}

SplitTownRule readRuleLine(std::string_view line) {
  const std::vector<std::string_view> fields = splitTableLine(line);
  return SplitTownRule{std::string(fields[0]), readField(fields[1]), readField(fields[2]),
                       readField(fields[3]),   readField(fields[4]), readField(fields[5]),
                       readField(fields[6]),   std::string(fields[7])};
}

}  // namespace

SplitTownRules::SplitTownRules(std::vector<SplitTownRule> rows) : rows_(std::move(rows)) {
  for (std::size_t row = 0; row < rows_.size() && !rows_[row].townName.empty(); ++row) {
    const auto town = std::find_if(towns_.begin(), towns_.end(), [&](const TownRows& t) {
      return t.townName == rows_[row].townName;
    });
    if (town == towns_.end()) {
      towns_.push_back(TownRows{rows_[row].townName, {row}});
      townMarks_ |= markOf(rows_[row].townName);
    } else {
      town->rowIndexes.push_back(row);
    }
  }
}

std::uint64_t SplitTownRules::markOf(std::string_view townName) {
  std::size_t key = townName.size();
  for (std::size_t k = 0; k < std::min<std::size_t>(townName.size(), 2); ++k) {
    key = key * 31 + static_cast<unsigned char>(townName[k]);
  }
  return std::uint64_t{1} << (key % 64);
}

std::span<const std::size_t> SplitTownRules::rowsOf(std::string_view townName) const {
  if ((townMarks_ & markOf(townName)) == 0) return {};
  for (const TownRows& town : towns_) {
    // The length and the first byte tell most towns apart without a call.
    if (town.townName.size() == townName.size() && town.townName[0] == townName[0] &&
        town.townName == townName) {
      return town.rowIndexes;
    }
  }
  return {};
}

SplitTownRules builtInSplitTownRules() {
  std::vector<SplitTownRule> rows;
  rows.reserve(SplitTownRules::kCapacity);
  for (const std::string_view line : kRuleLines) rows.push_back(readRuleLine(line));
  return SplitTownRules(std::move(rows));
}

std::optional<std::string_view> findSplitTownWard(const SplitTownRules& rules,
                                                  std::string_view townName,
                                                  std::string_view remainder) {
  for (const std::size_t row : rules.rowsOf(townName)) {
    const SplitTownRule& rule = rules.rows()[row];
    if (matchSplitTownRule(rule, townName, remainder)) return rule.wardName;
  }
  return std::nullopt;
}

bool matchSplitTownRule(const SplitTownRule& row, std::string_view townName,
                        std::string_view remainder) {
  if (services::compareText(townName, row.townName) != 0) return false;
  struct Range {
    LotNumber from;
    LotNumber to;
  };
  const std::array<Range, 3> ranges = {
      Range{row.from1, row.to1}, Range{row.from2, row.to2}, Range{row.from3, row.to3}};
  // 0-based: the first byte of the remainder after the town name.
  std::size_t offset = townName.size();
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    if (ranges[k].from == 0) continue;
    while (offset < remainder.size() && isSeparator(remainder[offset])) ++offset;
    // A missing number reads as the empty run, 0, which is below every examined lower bound.
    const LotNumber value = readNumberRun(remainder, offset);
    if (value < ranges[k].from || value > ranges[k].to) return false;
    if (k + 1 < ranges.size() && ranges[k + 1].from != 0) {
      while (offset < remainder.size() && !digitAt(remainder, offset)) {
        offset += services::characterLength(remainder, offset);
      }
    }
  }
  return true;
}

LotNumber readNumberRun(std::string_view text, std::size_t& offset) {
  constexpr LotNumber kLargest = std::numeric_limits<LotNumber>::max();
  LotNumber value = 0;
  while (offset < text.size()) {
    const std::optional<unsigned> digit = digitAt(text, offset);
    if (!digit) break;
    value = value > (kLargest - *digit) / 10 ? kLargest : value * 10 + *digit;
    offset += services::characterLength(text, offset);
  }
  return value;
}

}  // namespace kuwake::ward
