// SplitTownRules: the built-in rows for towns that two wards share along lot boundaries,
// each naming a town, up to three ranges for the first three digit runs after it, and a
// ward. The first matching row decides; nothing here changes a record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ward/byte_pair_set.h"

namespace kuwake::ward {

// A lot number as read from an address; a digit run too large for it reads as the largest
// value, which lies above every bound and so fails every range.
using LotNumber = std::uint32_t;

struct SplitTownRule {
  std::string_view townName;  // empty in the end row
  // A lower bound of 0 means that number is not examined; bounds are inclusive.
  LotNumber from1 = 0;
  LotNumber to1 = 0;
  LotNumber from2 = 0;
  LotNumber to2 = 0;
  LotNumber from3 = 0;
  LotNumber to3 = 0;
  std::string_view wardName;
};

class SplitTownRules {
 public:
  // rows in table order; a search ends at the first row with an empty townName (the end
  // row). The rows must outlive this.
  explicit SplitTownRules(std::span<const SplitTownRule> rows);

  [[nodiscard]] std::span<const SplitTownRule> rows() const { return rows_; }
  // The indexes, in table order, of the rows before the end row whose townName equals
  // townName: the only rows that can match it.
  [[nodiscard]] std::span<const std::size_t> rowsOf(std::string_view townName) const;
  // The first two bytes of every text of two bytes or more that begins with a town with
  // rows: a town cut from a remainder that begins otherwise has none.
  [[nodiscard]] const BytePairSet& firstPairs() const { return firstPairs_; }

 private:
  // The rows of one town, found by the first of them. Every address of 堺市 is looked up
  // here first, and only a handful of towns have rows, so a town without any costs a few
  // length tests, not a comparison with every row.
  struct TownRows {
    std::string_view townName;
    std::vector<std::size_t> rowIndexes;
  };

  std::span<const SplitTownRule> rows_;
  std::vector<TownRows> towns_;
  BytePairSet firstPairs_;
};

// The 28 built-in rows and the end row, data fixed when the program is built.
[[nodiscard]] SplitTownRules builtInSplitTownRules();

// The ward of the first row that matches, none when the end row comes first. remainder is
// the text after 堺市 and its separators; townName is the leading part cut from it. The view
// looks into rules.
[[nodiscard]] std::optional<std::string_view> findSplitTownWard(const SplitTownRules& rules,
                                                                std::string_view townName,
                                                                std::string_view remainder);

// Whether row applies: townName equals the row's, and each examined number is present and
// in range. Only separators may precede the first number; anything may stand between
// later numbers; nothing after the last examined number is looked at.
[[nodiscard]] bool matchSplitTownRule(const SplitTownRule& row, std::string_view townName,
                                      std::string_view remainder);

// Reads the digit run (half- and full-width digits mixed) that starts at 0-based offset of
// text and moves offset past it; its decimal value, 0 for an empty run.
[[nodiscard]] LotNumber readNumberRun(std::string_view text, std::size_t& offset);

}  // namespace kuwake::ward
