// The spellings a name that missed is tried in, as each system writes them: shared by the
// two systems' file implementations only.
#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "services/files/system_file.h"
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

// What name stands for, by lookUp (a system name to a FileLookup): as spelled by spell,
// then, when that is missing, in its other spellings; the look-up of the first found.
template <typename Spell, typename LookUp>
[[nodiscard]] FileLookup lookUpSpellings(const FileName& name, Spell spell, LookUp lookUp) {
  const auto systemName = spell(name);
  if (!systemName) return {FileKind::kMissing, 0, name};
  FileLookup lookup = lookUp(*systemName);
  lookup.name = name;
  if (lookup.kind != FileKind::kMissing) return lookup;
  // A name with 〜 may name a file written with the other form of it.
  for (auto& [spelling, other] : otherSystemNames(name, *systemName, spell)) {
    FileLookup found = lookUp(other);
    if (found.kind == FileKind::kMissing) continue;
    found.name = std::move(spelling);
    return found;
  }
  return lookup;
}

}  // namespace kuwake::services
