/*
 * Collects towns into one list per ward and renders these lists as the table text. Adding only
 * drops repeats within a ward; a town listed under several wards stays in each list until
 * rendering, when the default ward is worked out from the lists and the split-town rules. Text
 * taken before the last add can therefore place a town differently from the final one.
 */
#include "tools/town_sections.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace kuwake::tools {
namespace {

bool contains(const std::vector<std::string>& towns, std::string_view town) {
  return std::find(towns.begin(), towns.end(), town) != towns.end();
}

// Whether a split-town rule gives some lots of town to ward.
bool ruleAssigns(const ward::SplitTownRules& rules, std::string_view town, std::string_view ward) {
  for (const ward::SplitTownRule& row : rules.rows()) {
    // The first row with an empty townName ends the search; rows behind it are not looked at.
    if (row.townName.empty()) break;
    if (row.townName == town && row.wardName == ward) return true;
  }
  return false;
}

}  // namespace

TownSections::TownSections()
    : wardNames_(ward::kWardNames), rules_(ward::builtInSplitTownRules()) {}

void TownSections::add(std::string_view ward, std::string_view town) {
  for (std::size_t number = 1; number <= ward::WardNames::kWardCount; ++number) {
    if (wardNames_.names[number] != ward) continue;
    if (!contains(towns_[number], town)) towns_[number].emplace_back(town);
    return;
  }
  // A city column holding only the city's name gives an empty ward, which matches no non-empty
  // name and ends here.
  throw std::runtime_error("the city column names no ward of the city");
}

bool TownSections::empty() const {
  return std::all_of(towns_.begin(), towns_.end(),
                     [](const std::vector<std::string>& towns) { return towns.empty(); });
}

std::size_t TownSections::defaultWard(const std::string& town) const {
  std::optional<std::size_t> firstListed;
  for (std::size_t number = 1; number <= ward::WardNames::kWardCount; ++number) {
    if (!contains(towns_[number], town)) continue;
    // With a town listed in wards 2 and 5 and a rule assigning it to 2, ward 2 is only remembered
    // and 5 is returned; if rules assign both, the result is 2.
    if (!ruleAssigns(rules_, town, wardNames_.names[number])) return number;
    if (!firstListed) firstListed = number;
  }
  // REQUIRES: town was added, so some ward lists it.
  return firstListed.value();
}

std::string TownSections::tableText() const {
  constexpr std::string_view kLineEnd = "\r\n";
  std::string text;
  for (std::size_t number = 1; number <= ward::WardNames::kWardCount; ++number) {
    // The heading is written even for a ward without towns, so the number of sections is constant.
    text.append(";").append(wardNames_.names[number]).append(kLineEnd);
    for (const std::string& town : towns_[number]) {
      if (defaultWard(town) == number) text.append(town).append(kLineEnd);
    }
  }
  return text;
}

}  // namespace kuwake::tools
