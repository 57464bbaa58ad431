// WardNames: the names of the seven wards by ward number, 1 堺区 to 7 美原区, as data fixed
// when the program is built. Number 0 is the empty name, and no number above 7 names a
// ward.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "ward/city_words.h"

namespace kuwake::ward {

struct WardNames {
  static constexpr std::size_t kWardCount = 7;

  // Whether wardNumber names a ward: not 0 (the empty name), nor above kWardCount.
  [[nodiscard]] static constexpr bool namesWard(std::size_t wardNumber) {
    return wardNumber >= 1 && wardNumber <= kWardCount;
  }
  // The ward that wardNumber names; none when it names none.
  [[nodiscard]] constexpr std::optional<std::string_view> wardName(std::size_t wardNumber) const {
    if (!namesWard(wardNumber)) return std::nullopt;
    return names[wardNumber];
  }

  // names[0] stays empty; names[1] to names[7] in ward-number order.
  std::array<std::string_view, kWardCount + 1> names;
};

inline constexpr WardNames kWardNames{{
    "",
    "\x8D\xE4\x8B\xE6",          // 堺区
    "\x92\x86\x8B\xE6",          // 中区
    "\x93\x8C\x8B\xE6",          // 東区
    "\x90\xBC\x8B\xE6",          // 西区
    "\x93\xEC\x8B\xE6",          // 南区
    "\x96\x6B\x8B\xE6",          // 北区
    "\x94\xFC\x8C\xB4\x8B\xE6",  // 美原区
}};

// The present-ward test searches the same names as one text.
static_assert([] {
  std::size_t offset = 0;
  for (std::size_t number = 1; number < WardNames::kWardCount; ++number) {
    const std::string_view name = kWardNames.names[number];
    if (kTwoCharacterWardNames.substr(offset, name.size()) != name) return false;
    offset += name.size();
  }
  return offset == kTwoCharacterWardNames.size() &&
         kWardNames.names[WardNames::kWardCount] == kMiharaWard;
}());

}  // namespace kuwake::ward
