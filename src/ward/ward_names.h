// WardNames: the names of the seven wards by ward number, 1 堺区 to 7 美原区, built once
// at start-up from the program's built-in text line. Number 0 is the empty name, and no
// number above 7 names a ward.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kuwake::ward {

struct WardNames {
  static constexpr std::size_t kWardCount = 7;

  // The ward that wardNumber names; none for 0 (the empty name) or above kWardCount.
  [[nodiscard]] std::optional<std::string_view> wardName(std::size_t wardNumber) const;

  // names[0] stays empty; names[1] to names[7] in ward-number order.
  std::array<std::string, kWardCount + 1> names;
};

// The seven names read from the built-in line "堺区,中区,東区,西区,南区,北区,美原区".
[[nodiscard]] WardNames builtInWardNames();

}  // namespace kuwake::ward
