// RecordAnalysis: what becomes of a record's occurrences of 堺市, one after another. A ward
// already behind one is left alone, a following 美原町 becomes 美原区 in place, and anything
// else goes to town lookup. Keeps no state between calls and never allocates unless it
// inserts a ward.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "services/byte_text.h"
#include "services/text_edit.h"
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

  // Converts every 堺市 of record in place, each searched from where the analysis of the one
  // before resumes; whether any was converted. cities: where 堺市 stands in the record as
  // given (the line reader finds it while it reads the line). With edits, each change is
  // also appended there, in order, its offset counted in the record as given.
  [[nodiscard]] bool convertRecord(std::string& record, services::PatternCopies cities,
                                   std::vector<services::TextEdit>* edits = nullptr) const;
  [[nodiscard]] bool convertRecord(std::string& record) const;

  // Analyses the 堺市 at cityOffset of record; may edit record in place and set
  // recordConverted (never clears it); an edit made is appended to edits (offsets in the
  // record as it stood before the call) when edits is given. Returns the offset from which
  // the search for the next 堺市 starts, never below cityOffset; nothing from there on is
  // changed.
  [[nodiscard]] std::size_t analyse(std::string& record, std::size_t cityOffset,
                                    bool& recordConverted,
                                    std::vector<services::TextEdit>* edits = nullptr) const;

 private:
  WardTables tables_;
};

}  // namespace kuwake::ward
