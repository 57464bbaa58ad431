// RecordAnalysis: what becomes of a record's occurrences of 堺市, one after another. A ward
// already behind one is left alone, a following 美原町 becomes 美原区 in place, and anything
// else goes to town lookup. Keeps no state between calls and never allocates unless it
// inserts a ward.
#pragma once

#include <cstddef>
#include <string>

#include "services/text/byte_text.h"
#include "ward/conversion_table.h"
#include "ward/split_town_rules.h"
#include "ward/town_lookup.h"
#include "ward/ward_names.h"

namespace kuwake::ward {

// Looks on while convertRecord analyses a record: told right before and right after each
// analysis of a 堺市. The run over UTF-8 learns so what changed where.
class AnalysisWatcher {
 public:
  virtual void beforeAnalysis(const std::string& record) = 0;
  virtual void afterAnalysis(const std::string& record, std::size_t cityOffset) = 0;

 protected:
  ~AnalysisWatcher() = default;
};

class RecordAnalysis {
 public:
  // The tables must outlive the analysis.
  RecordAnalysis(const WardNames& wardNames, const SplitTownRules& splitTownRules,
                 const ConversionTable& conversionTable);

  // Converts every 堺市 of record in place, each searched from where the analysis of the one
  // before resumes; whether any was converted. cities: where 堺市 stands in the record as
  // given (the line reader finds it while it reads the line). A watcher, when given, is
  // told of every analysis.
  [[nodiscard]] bool convertRecord(std::string& record, services::PatternCopies cities,
                                   AnalysisWatcher* watcher = nullptr) const;
  [[nodiscard]] bool convertRecord(std::string& record) const;

  // Analyses the 堺市 at cityOffset of record; may edit record in place and set
  // recordConverted (never clears it). Returns the offset from which the search for the
  // next 堺市 starts, never below cityOffset; nothing from there on is changed.
  [[nodiscard]] std::size_t analyse(std::string& record, std::size_t cityOffset,
                                    bool& recordConverted) const;

 private:
  WardTables tables_;
};

}  // namespace kuwake::ward
