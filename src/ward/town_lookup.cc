#include "ward/town_lookup.h"

#include <algorithm>

#include "ward/city_words.h"

namespace kuwake::ward {
std::size_t assignWard(const WardTables& tables, std::size_t cityOffset,
                       std::string_view remainder, std::vector<services::TextEdit>& edits) {
  const std::string_view townName = cutTownName(remainder);
  std::optional<std::string_view> wardName =
      findSplitTownWard(tables.splitTownRules, townName, remainder);
  if (!wardName) wardName = findTableWard(tables, townName);
  return insertWard(cityOffset, townName, wardName, edits);
}

std::size_t insertWard(std::size_t cityOffset, std::string_view townName,
                       std::optional<std::string_view> wardName,
                       std::vector<services::TextEdit>& edits) {
  if (!wardName) return cityOffset + std::max<std::size_t>(townName.size(), 1);
  const std::size_t wardOffset = cityOffset + kCity.size();
  edits.push_back({wardOffset, 0, *wardName});
  return wardOffset;
}

}  // namespace kuwake::ward
