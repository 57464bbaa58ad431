// Town lookup for one occurrence of 堺市 that no ward follows yet: cuts the town name from
// the text after it, asks the split-town rules and then the conversion table, and inserts
// the ward found directly after 堺市. Places in the record are 0-based byte offsets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// The leading part of remainder up to its first digit (half- or full-width), space, comma
// or colon, walked character by character; all of remainder when it holds none.
[[nodiscard]] std::string_view cutTownName(std::string_view remainder);

// The ward of the first conversion-table entry equal to townName; none when no entry
// before the first empty town equals it, or when that entry's ward number names no ward.
[[nodiscard]] std::optional<std::string_view> findTableWard(const WardTables& tables,
                                                            std::string_view townName);

// Inserts wardName right after the 堺市 at cityOffset; returns the offset just past the ward.
[[nodiscard]] std::size_t insertWard(std::string& record, std::size_t cityOffset,
                                     std::string_view wardName);

// Decides and inserts the ward for the 堺市 at cityOffset. remainder is the text after it
// and its separators, not empty and not beginning with a separator; it may look into
// record, as it is not read once the ward is inserted. Sets recordConverted only when it
// inserts. Returns the offset from which the next search starts, never below cityOffset:
// behind the ward inserted; else cityOffset plus the town name's length (one for an empty
// name), which may fall short of the town's end, so that a 堺市 within it is still found.
[[nodiscard]] std::size_t assignWard(const WardTables& tables, std::string& record,
                                     std::size_t cityOffset, std::string_view remainder,
                                     bool& recordConverted);

}  // namespace kuwake::ward
