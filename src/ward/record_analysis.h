// RecordAnalysis: what becomes of a record's occurrences of 堺市, one after another. A ward
// already behind one is left alone, a following 美原町 becomes 美原区, and anything else goes
// to town lookup. The analysis reports its changes as edits counted in the record as it
// was read, and never changes or copies the record itself, so that a converted record can
// be written straight from the read buffer as its pieces and the wards between them.
// Keeps no state between calls.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/text/byte_text.h"
#include "services/text/text_edit.h"
#include "ward/byte_pair_set.h"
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

  // Analyses every 堺市 of record, each the first at or after where the analysis of the one
  // before resumes, and puts into edits (emptied first) the changes that convert it, in
  // order; whether any occurrence was converted, that is, whether there is an edit.
  // cities: the offset of every 堺市 in the record, in order (the line reader finds them
  // while it reads the line). The record is never changed, so they hold throughout.
  [[nodiscard]] bool convertRecord(std::string_view record, std::span<const std::size_t> cities,
                                   std::vector<services::TextEdit>& edits) const;
  // The same, the edits made to record.
  [[nodiscard]] bool convertRecord(std::string& record) const;

  // Analyses the 堺市 at cityOffset of record and appends its change to edits, when it is
  // converted: the ward inserted right after the 堺市, or 美原町 replaced by 美原区. Returns
  // the offset from which the search for the next 堺市 starts, never below cityOffset; the
  // change lies before it, so the record from there on is the same with the change made.
  [[nodiscard]] std::size_t analyse(std::string_view record, std::size_t cityOffset,
                                    std::vector<services::TextEdit>& edits) const;

 private:
  // analyse, every rule taken in turn, for the 堺市 that ends at afterOffset: for a text
  // after it that may begin with a separator, a ward, 美原町 or a split town, or is
  // shorter than two bytes, and for whatever the common path leaves to it.
  [[nodiscard]] std::size_t analyseInFull(std::string_view record, std::size_t afterOffset,
                                           std::vector<services::TextEdit>& edits) const;

  WardTables tables_;
  // The first two bytes of every text after 堺市 that may begin with a separator, name a
  // ward, begin 美原町 or a town with split-town rows: any other text of two bytes or more
  // goes straight to the table.
  BytePairSet specialPairs_;
};

// Defined here, so that the record loop takes in the loop over the cities, and calls only
// the analysis of each.
inline bool RecordAnalysis::convertRecord(std::string_view record,
                                          std::span<const std::size_t> cities,
                                          std::vector<services::TextEdit>& edits) const {
  edits.clear();
  // The search from resumeOffset on finds what the record as read holds there: a change
  // lies before the offset its analysis resumes from.
  std::size_t resumeOffset = 0;
  for (const std::size_t cityOffset : cities) {
    if (cityOffset >= resumeOffset) resumeOffset = analyse(record, cityOffset, edits);
  }
  return !edits.empty();
}

}  // namespace kuwake::ward
