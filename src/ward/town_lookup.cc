#include "ward/town_lookup.h"

#include <algorithm>
#include <array>

#include "services/text/byte_text.h"
#include "ward/address_characters.h"
#include "ward/city_words.h"

namespace kuwake::ward {
namespace {

// What a byte at the start of a character says about the town name it stands in.
enum class TownByte : unsigned char { kOneByteCharacter, kLeadByte, kDigitLeadByte, kEnd };

// Separators and half-width digits end the name; a lead byte begins a two-byte character,
// and 0x82 may begin a full-width digit.
constexpr std::array<TownByte, 256> kTownBytes = [] {
  std::array<TownByte, 256> bytes{};
  for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
    if (services::isLeadByte(static_cast<unsigned char>(byte))) bytes[byte] = TownByte::kLeadByte;
    if (isSeparator(static_cast<char>(byte)) || (byte >= '0' && byte <= '9')) {
      bytes[byte] = TownByte::kEnd;
    }
  }
  bytes[0x82] = TownByte::kDigitLeadByte;
  return bytes;
}();

}  // namespace

std::string_view cutTownName(std::string_view remainder) {
  // The digit and separator tests of digitAt and isSeparator, one table look per character,
  // the two-byte characters that make up nearly every town taken in a loop of their own.
  const std::size_t size = remainder.size();
  std::size_t offset = 0;
  while (offset + 1 < size) {
    // A run of two-byte characters in the fewest steps: a bound, a look and a move each.
    const std::size_t last = size - 1;
    while (offset < last && kTownBytes[static_cast<unsigned char>(remainder[offset])] ==
                                TownByte::kLeadByte) {
      offset += 2;
    }
    if (offset >= last) break;
    const TownByte kind = kTownBytes[static_cast<unsigned char>(remainder[offset])];
    if (kind == TownByte::kOneByteCharacter) {
      ++offset;
    } else if (kind == TownByte::kEnd ||
               // Full-width digits are the lead byte 0x82 with a trail byte from 0x4F to 0x58.
               static_cast<unsigned char>(remainder[offset + 1] - 0x4F) <= 0x58 - 0x4F) {
      return remainder.substr(0, offset);
    } else {
      offset += 2;
    }
  }
  // The last byte counts alone, even a lead byte with nothing after it, unless it ends
  // the name.
  if (offset < size && kTownBytes[static_cast<unsigned char>(remainder[offset])] != TownByte::kEnd) {
    ++offset;
  }
  return remainder.substr(0, offset);
}

std::optional<std::string_view> findTableWard(const WardTables& tables,
                                              std::string_view townName) {
  const std::optional<std::size_t> entry = tables.conversionTable.findFirstEntry(townName);
  if (!entry) return std::nullopt;
  return tables.wardNames.wardName(tables.conversionTable.entry(*entry).wardNumber);
}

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
