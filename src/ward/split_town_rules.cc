/*
 * Settles the ward of a town whose lots are divided between wards, by comparing the lot numbers
 * written after its name with a fixed table of ranges. Construction groups the rows by town once,
 * and nothing alters the groups afterwards, so lookups share them without further setup. A lookup
 * narrows the table to one town's rows, then tries each against the address with a single byte
 * offset that moves forward from number to number. When no row fits, the result is empty and
 * assignWard turns to the conversion table.
 */
#include "ward/split_town_rules.h"

#include <algorithm>
#include <array>
#include <limits>

#include "services/text/byte_text.h"
#include "ward/address_characters.h"
#include "ward/ward_names.h"

namespace kuwake::ward {
namespace {

// The towns with rows, in CP932.
constexpr std::string_view kHatadera = "\x94\xAA\x93\x63\x8E\x9B\x92\xAC";  // 八田寺町
// cutTownName ends a name at a digit, space, comma or colon, so a row whose town name contained
// one of these could not match through assignWard.
constexpr std::string_view kShodai = "\x8F\xAC\x91\xE3";  // 小代
constexpr std::string_view kMiharadai = "\x8E\x4F\x8C\xB4\x91\xE4";  // 三原台
constexpr std::string_view kTakeshirodai = "\x92\x7C\x8F\xE9\x91\xE4";  // 竹城台
constexpr std::string_view kTaiheiji = "\x91\xBE\x95\xBD\x8E\x9B";  // 太平寺
constexpr std::string_view kHigashiUenoshiba = "\x93\x8C\x8F\xE3\x96\xEC\x8E\xC5\x92\xAC";  // 東上野芝町

// Taken by ward number from kWardNames, so the bytes inserted for a split town are the same as
// those for a town found in the conversion table.
constexpr std::string_view kSakaiWard = kWardNames.names[1];
constexpr std::string_view kNakaWard = kWardNames.names[2];
constexpr std::string_view kNishiWard = kWardNames.names[4];
constexpr std::string_view kMinamiWard = kWardNames.names[5];
constexpr std::string_view kKitaWard = kWardNames.names[6];

// townName, from1, to1, from2, to2, from3, to3, wardName; then the end row.
constexpr std::array<SplitTownRule, 29> kRows = {{
    {kHatadera, 40, 40, 1, 3, 0, 0, kNishiWard},
    {kShodai, 292, 292, 1, 1, 0, 0, kNishiWard},
    {kMiharadai, 2, 2, 11, 11, 7, 7, kNakaWard},
    {kMiharadai, 2, 2, 11, 11, 9, 17, kNakaWard},
    {kMiharadai, 2, 2, 11, 11, 21, 21, kNakaWard},
    {kMiharadai, 3, 3, 59, 59, 2, 18, kNakaWard},
    {kMiharadai, 3, 3, 59, 59, 21, 25, kNakaWard},
    {kMiharadai, 4, 4, 60, 60, 1, 1, kNakaWard},
    {kMiharadai, 4, 4, 107, 107, 3, 12, kNakaWard},
    {kMiharadai, 4, 4, 107, 107, 16, 21, kNakaWard},
    {kTakeshirodai, 1, 1, 1, 1, 18, 18, kNakaWard},
    {kTakeshirodai, 1, 1, 13, 13, 5, 7, kNakaWard},
    {kTakeshirodai, 1, 1, 13, 13, 9, 9, kNakaWard},
    {kTaiheiji, 508, 508, 5, 5, 0, 0, kMinamiWard},
    {kTaiheiji, 696, 696, 2, 5, 0, 0, kMinamiWard},
    {kTaiheiji, 724, 724, 1, 1, 0, 0, kMinamiWard},
    {kTaiheiji, 724, 724, 3, 3, 0, 0, kMinamiWard},
    {kTaiheiji, 725, 725, 1, 1, 0, 0, kMinamiWard},
    {kTaiheiji, 726, 726, 1, 1, 0, 0, kMinamiWard},
    {kTaiheiji, 727, 727, 0, 0, 0, 0, kMinamiWard},
    {kTaiheiji, 728, 728, 0, 0, 0, 0, kMinamiWard},
    {kTaiheiji, 728, 728, 1, 1, 0, 0, kMinamiWard},
    {kTaiheiji, 729, 732, 0, 0, 0, 0, kMinamiWard},
    {kTaiheiji, 733, 733, 1, 2, 0, 0, kMinamiWard},
    {kTaiheiji, 735, 735, 0, 0, 0, 0, kMinamiWard},
    {kTaiheiji, 786, 786, 3, 3, 0, 0, kMinamiWard},
    {kHigashiUenoshiba, 1, 1, 0, 0, 0, 0, kSakaiWard},
    {kHigashiUenoshiba, 2, 2, 0, 0, 0, 0, kKitaWard},
    {"", 0, 0, 0, 0, 0, 0, ""},
}};

// The rows' order and counts, checked when the program is built: 28 rows and the end row
// last; the rows of a town together; every bound examined in order; every ward one of the
// seven.
static_assert([] {
  // Stops before the last row, whose empty names would fail the tests meant for real rows.
  for (std::size_t row = 0; row + 1 < kRows.size(); ++row) {
    const SplitTownRule& rule = kRows[row];
    if (rule.townName.empty()) return false;
    // Finds a town that was left and taken up again: with towns A, B, A, row 2 meets earlier row
    // 0, equal to it but followed by B, and the build fails.
    for (std::size_t earlier = 0; earlier + 1 < row; ++earlier) {
      if (kRows[earlier].townName == rule.townName && kRows[earlier + 1].townName != rule.townName) {
        return false;
      }
    }
    // The first number must be examined in each row, while the second and third may be switched
    // off with 0, 0, which passes as a range in order.
    if (rule.from1 == 0 || rule.from1 > rule.to1 || rule.from2 > rule.to2 ||
        rule.from3 > rule.to3) {
      return false;
    }
    bool namesAWard = false;
    for (std::size_t number = 1; number <= WardNames::kWardCount; ++number) {
      namesAWard = namesAWard || rule.wardName == kWardNames.names[number];
    }
    if (!namesAWard) return false;
  }
  const SplitTownRule& end = kRows.back();
  return kRows.size() == 29 && end.townName.empty() && end.wardName.empty();
}());

}  // namespace

SplitTownRules::SplitTownRules(std::span<const SplitTownRule> rows) : rows_(rows) {
  // Rows are visited in table order, so each town's index list comes out ascending, which is what
  // lets the first matching row win later.
  for (std::size_t row = 0; row < rows_.size() && !rows_[row].townName.empty(); ++row) {
    const std::string_view townName = rows_[row].townName;
    if (townName.size() >= 2) {
      firstPairs_.add(townName);
    } else {
      // A one-byte town is cut from any remainder that begins with it.
      firstPairs_.addEveryPairBeginningWith(townName[0]);
    }
    const auto town = std::find_if(towns_.begin(), towns_.end(), [&](const TownRows& t) {
      return t.townName == rows_[row].townName;
    });
    if (town == towns_.end()) {
      towns_.push_back(TownRows{rows_[row].townName, {row}});
    } else {
      town->rowIndexes.push_back(row);
    }
  }
}

std::span<const std::size_t> SplitTownRules::rowsOf(std::string_view townName) const {
  // A quick refusal for towns without rows; a name under two bytes has no pair to test and goes on
  // to the full search.
  if (townName.size() >= 2 && !firstPairs_.holdsFirstPairOf(townName)) return {};
  // No stored name is empty, since construction stops at the first empty one, so once the lengths
  // agree both first bytes exist.
  for (const TownRows& town : towns_) {
    // The length and the first byte tell most towns apart without a call.
    if (town.townName.size() == townName.size() && town.townName[0] == townName[0] &&
        town.townName == townName) {
      return town.rowIndexes;
    }
  }
  return {};
}

// kRows has static storage, so the span kept by the returned object stays valid for the whole run.
SplitTownRules builtInSplitTownRules() { return SplitTownRules(kRows); }

std::optional<std::string_view> findSplitTownWard(const SplitTownRules& rules,
                                                  std::string_view townName,
                                                  std::string_view remainder) {
  // For 三原台2-11-9 the row with third range 7 to 7 fails and the next one, 9 to 17, gives 中区.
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
    // An unexamined range consumes no text: 太平寺727-5 matches the row for 727 with the 5 unread.
    if (ranges[k].from == 0) continue;
    while (offset < remainder.size() && isSeparator(remainder[offset])) ++offset;
    // A missing number reads as the empty run, 0, which is below every examined lower bound.
    const LotNumber value = readNumberRun(remainder, offset);
    if (value < ranges[k].from || value > ranges[k].to) return false;
    if (k + 1 < ranges.size() && ranges[k + 1].from != 0) {
      // Moves by whole characters, so that a trail byte and the byte after it are not taken
      // together for a full-width digit. In 三原台2丁11-7 this passes 丁 and stops at 11. If no digit
      // is left, the next number reads as 0 and the row fails.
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
    // The test comes before the multiplication, so nothing wraps: after 429496729 a 5 still fits
    // exactly, while a 6 gives the largest value. Once there, further digits leave it there, but
    // the run is still read to its end.
    value = value > (kLargest - *digit) / 10 ? kLargest : value * 10 + *digit;
    offset += services::characterLength(text, offset);
  }
  return value;
}

}  // namespace kuwake::ward
