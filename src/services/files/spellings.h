// The spellings a name that missed is tried in, as each system writes them: shared by the
// two systems' file implementations only.
#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "services/text/file_name.h"

namespace kuwake::services {

// The other spellings of name (otherSpellings) with their system names, made by spell (a
// FileName to an optional system name); each system name once, and none that reads as
// first: a codeset that keeps no forms writes them all alike.
template <typename SystemName, typename Spell>
[[nodiscard]] std::vector<std::pair<FileName, SystemName>> otherSystemNames(const FileName& name,
                                                                          const SystemName& first,
                                                                          Spell spell) {
  std::vector<std::pair<FileName, SystemName>> others;
  for (FileName& spelling : otherSpellings(name)) {
    std::optional<SystemName> systemName = spell(spelling);
    if (!systemName || *systemName == first ||
        std::any_of(others.begin(), others.end(),
                    [&](const auto& other) { return other.second == *systemName; })) {
      continue;
    }
    others.emplace_back(std::move(spelling), std::move(*systemName));
  }
  return others;
}

}  // namespace kuwake::services
