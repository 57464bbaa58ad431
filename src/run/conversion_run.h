// ConversionRun: converts one source file record by record into its "_NEW" copy, puts the
// records that name the city but were not converted into the "_x" file, shows progress,
// and appends the block of running totals to the report. Any failure ends the program.
#pragma once

#include <string_view>

#include "run/run_counters.h"
#include "services/console.h"
#include "services/text_file.h"
#include "ward/record_analysis.h"

namespace kuwake::run {

class ConversionRun {
 public:
  ConversionRun(services::Console& console, const ward::RecordAnalysis& analysis);

  // REQUIRES: sourceName names an existing file.
  void convert(std::string_view sourceName, services::OutputFile& report, RunCounters& counters);

 private:
  services::Console& console_;
  const ward::RecordAnalysis& analysis_;
};

}  // namespace kuwake::run
