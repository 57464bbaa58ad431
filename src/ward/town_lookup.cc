#include "ward/town_lookup.h"

#include "services/byte_text.h"
#include "ward/address_characters.h"

namespace kuwake::ward {

std::string_view cutTownName(std::string_view remainder) {
  std::size_t offset = 0;
  while (offset < remainder.size() && !isSeparator(remainder[offset]) &&
         !digitAt(remainder, offset)) {
    offset += services::characterLength(remainder, offset);
  }
  return remainder.substr(0, offset);
}

std::optional<std::string_view> findTableWard(const WardTables& tables,
                                              std::string_view townName) {
  const std::optional<std::size_t> entry = tables.conversionTable.findFirstEntry(townName);
  if (!entry) return std::nullopt;
  return tables.wardNames.wardName(tables.conversionTable.entry(*entry).wardNumber);
}

std::size_t insertWard(std::string& record, std::size_t position, std::string_view wardName) {
  // Keeps the first position + 3 bytes, which end with 堺市; byte position + 4 sits at
  // 0-based index position + 3, so the ward lands in front of whatever followed 堺市.
  record.insert(position + 3, wardName);
  return position + 3 + wardName.size();
}

std::size_t assignWard(const WardTables& tables, std::string& record, std::size_t position,
                       std::string_view remainder, bool& recordConverted) {
  const std::string_view townName = cutTownName(remainder);
  std::optional<std::string_view> wardName =
      findSplitTownWard(tables.splitTownRules, townName, remainder);
  if (!wardName) wardName = findTableWard(tables, townName);
  if (!wardName) {
    if (townName.empty()) return position;
    return position + townName.size() - 1;
  }
  recordConverted = true;
  return insertWard(record, position, *wardName);
}

}  // namespace kuwake::ward
