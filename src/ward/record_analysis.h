// RecordAnalysis: what becomes of one occurrence of 堺市 in a record. A ward already behind
// it is left alone, a following 美原町 becomes 美原区 in place, and anything else goes to
// town lookup. Keeps no state between calls and never allocates unless it inserts a ward.
#pragma once

#include <cstddef>
#include <string>

#include "ward/conversion_table.h"
#include "ward/split_town_rules.h"
#include "ward/town_lookup.h"
#include "ward/ward_names.h"

namespace kuwake::ward {

class RecordAnalysis {
 public:
  // The tables must outlive the analysis.
  RecordAnalysis(const WardNames& wardNames, const SplitTownRules& splitTownRules,
                 const ConversionTable& conversionTable);

  // Analyses the occurrence of "堺市" at 1-based byte position `position` of `record`;
  // may edit record in place and set recordConverted (never clears it); returns
  // resumePosition (1-based, never below position): the run searches again from
  // resumePosition + 1.
  [[nodiscard]] std::size_t analyse(std::string& record, std::size_t position,
                                    bool& recordConverted) const;

 private:
  WardTables tables_;
};

}  // namespace kuwake::ward
