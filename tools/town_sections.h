// The towns of 堺市 gathered by ward, and the conversion table made from them: one section
// per ward in ward-number order, each town once, and a town split between wards in its
// default ward only, so that its other lots are left to the built-in split-town rules.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ward/split_town_rules.h"
#include "ward/ward_names.h"

namespace kuwake::tools {

class TownSections {
 public:
  TownSections();

  // Adds town to the section of ward (a name of WardNames); a town already there is not
  // added again. Throws std::runtime_error for a ward that is none of the seven.
  void add(std::string_view ward, std::string_view town);

  [[nodiscard]] bool empty() const;

  // The text of 変換テーブル.DAT: for each ward a line ";" + its name, then its towns in the
  // order they were first added, every line ending in CR LF. A town added under several
  // wards stands only in its default ward: the first in ward order of those wards that no
  // split-town rule of the town assigns, or the first of them all when rules assign
  // every one.
  [[nodiscard]] std::string tableText() const;

 private:
  [[nodiscard]] std::size_t defaultWard(const std::string& town) const;

  ward::WardNames wardNames_;
  ward::SplitTownRules rules_;
  // towns_[n]: the towns of ward number n; towns_[0] stays empty.
  std::array<std::vector<std::string>, ward::WardNames::kWardCount + 1> towns_;
};

}  // namespace kuwake::tools
