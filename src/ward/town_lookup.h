// Town lookup for one occurrence of 堺市 that no ward follows yet: cuts the town name from
// the text after it, asks the split-town rules and then the conversion table, and reports
// the ward found as an insertion directly after 堺市. Places in the record are 0-based
// byte offsets.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "services/text/byte_text.h"
#include "services/text/text_edit.h"
#include "ward/address_characters.h"
#include "ward/conversion_table.h"
#include "ward/split_town_rules.h"
#include "ward/ward_names.h"

namespace kuwake::ward {

// The read-only tables that decide a ward.
struct WardTables {
  const WardNames& wardNames;
  const SplitTownRules& splitTownRules;
  const ConversionTable& conversionTable;
};

namespace town_bytes {

// What a byte at the start of a character says about the town name it stands in.
enum class TownByte : unsigned char { kLeadByte, kOneByteCharacter, kDigitLeadByte, kEnd };

// Separators and half-width digits end the name; a lead byte begins a two-byte character,
// and 0x82 may begin a full-width digit.
inline constexpr std::array<TownByte, 256> kTownBytes = [] {
  std::array<TownByte, 256> bytes{};
  for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
    bytes[byte] = services::isLeadByte(static_cast<unsigned char>(byte))
                      ? TownByte::kLeadByte
                      : TownByte::kOneByteCharacter;
    if (isSeparator(static_cast<char>(byte)) || (byte >= '0' && byte <= '9')) {
      bytes[byte] = TownByte::kEnd;
    }
  }
  bytes[0x82] = TownByte::kDigitLeadByte;
  return bytes;
}();

}  // namespace town_bytes

// The leading part of remainder up to its first digit (half- or full-width), space, comma
// or colon, walked character by character; all of remainder when it holds none. Defined
// here, as every address of 堺市 comes here.
[[nodiscard]] inline std::string_view cutTownName(std::string_view remainder) {
  // The digit and separator tests of digitAt and isSeparator, one table look per character.
  using town_bytes::TownByte;
  const auto kindAt = [remainder](std::size_t offset) {
    return town_bytes::kTownBytes[static_cast<unsigned char>(remainder[offset])];
  };
  const std::size_t size = remainder.size();
  std::size_t offset = 0;
  // Two two-byte characters a round, as long as they are neither digits nor the last
  // bytes: nearly every town is made of such characters only.
  static_assert(TownByte::kLeadByte == TownByte{0});
  while (offset + 4 <= size &&
         (static_cast<unsigned>(kindAt(offset)) | static_cast<unsigned>(kindAt(offset + 2))) == 0) {
    offset += 4;
  }
  while (offset + 1 < size) {
    const TownByte kind = kindAt(offset);
    if (kind == TownByte::kLeadByte) {
      offset += 2;
    } else if (kind == TownByte::kOneByteCharacter) {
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
  if (offset < size && kindAt(offset) != TownByte::kEnd) ++offset;
  return remainder.substr(0, offset);
}

// The ward of the first conversion-table entry equal to townName; none when no entry
// before the first empty town equals it, or when that entry's ward number names no ward.
[[nodiscard]] inline std::optional<std::string_view> findTableWard(const WardTables& tables,
                                                                   std::string_view townName) {
  const std::optional<std::size_t> entry = tables.conversionTable.findFirstEntry(townName);
  if (!entry) return std::nullopt;
  return tables.wardNames.wardName(tables.conversionTable.entry(*entry).wardNumber);
}

// Decides the ward for the 堺市 at cityOffset of a record, and appends its insertion right
// after the 堺市 to edits; appends nothing when no ward is found. remainder is the record
// after the 堺市 and its separators, not empty and not beginning with a separator. Returns
// the offset from which the next search starts, as insertWard does.
[[nodiscard]] std::size_t assignWard(const WardTables& tables, std::size_t cityOffset,
                                     std::string_view remainder,
                                     std::vector<services::TextEdit>& edits);

// Appends the insertion of wardName right after the 堺市 at cityOffset to edits, nothing when
// it is none; townName is what was cut from the text after the 堺市. Returns the offset from
// which the next search starts, never below cityOffset: right behind the 堺市 when a ward
// goes in (so that the inserted ward is never searched); else cityOffset plus the town
// name's length (one for an empty name), which may fall short of the town's end, so that a
// 堺市 within it is still found.
[[nodiscard]] std::size_t insertWard(std::size_t cityOffset, std::string_view townName,
                                     std::optional<std::string_view> wardName,
                                     std::vector<services::TextEdit>& edits);

}  // namespace kuwake::ward
