// The tables every conversion reads, set up once at start-up with nothing shown: the
// built-in ward names and split-town rows, then the operator's conversion table, and the
// record analysis over them.
#pragma once

#include "app/table_choice.h"
#include "ward/conversion_table.h"
#include "ward/record_analysis.h"
#include "ward/split_town_rules.h"

namespace kuwake::app {

class LoadedTables {
 public:
  // Fails as loading the conversion table fails.
  explicit LoadedTables(const TableFile& conversionTable);
  // The analysis holds references into the tables: they stay where they are.
  LoadedTables(const LoadedTables&) = delete;
  LoadedTables& operator=(const LoadedTables&) = delete;

  [[nodiscard]] const ward::RecordAnalysis& analysis() const { return analysis_; }

 private:
  ward::SplitTownRules splitTownRules_;
  ward::ConversionTable conversionTable_;
  ward::RecordAnalysis analysis_;
};

}  // namespace kuwake::app
