// Town lookup for one occurrence of 堺市 that no ward follows yet: cuts the town name from
// the text after it, asks the split-town rules and then the conversion table, and reports
// the ward found as an insertion directly after 堺市. Places in the record are 0-based
// byte offsets.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "services/text/text_edit.h"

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

// The ward number of the first conversion-table entry equal to townName, 0 when none
// before the first empty town equals it. townName is the leading part of remainder, whose
// bytes past it the look-up may load.
[[nodiscard]] std::size_t findTableWardNumber(const ConversionTable& table,
                                              std::string_view townName,
                                              std::string_view remainder);

// The ward of the first conversion-table entry equal to townName; none when no entry
// before the first empty town equals it, or when that entry's ward number names no ward.
// townName and remainder as above.
[[nodiscard]] std::optional<std::string_view> findTableWard(const WardTables& tables,
                                                            std::string_view townName,
                                                            std::string_view remainder);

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

// The offset insertWard returns when no ward goes in.
[[nodiscard]] inline std::size_t resumeOffsetWithoutWard(std::size_t cityOffset,
                                                         std::string_view townName) {
  return cityOffset + std::max<std::size_t>(townName.size(), 1);
}

}  // namespace kuwake::ward
