// ConversionRun: converts one source file into its "_NEW" copy and its "_x" file of records
// not converted, a batch at a time on the worker team while it reads the next and writes the
// last; shows progress and appends the running totals to the report. Failures end the program.
#pragma once

#include <string_view>

#include "run/record_batch.h"
#include "run/run_counters.h"
#include "services/console.h"
#include "services/text_file.h"
#include "services/worker_team.h"
#include "ward/record_analysis.h"

namespace kuwake::run {

class ConversionRun {
 public:
  ConversionRun(services::Console& console, const ward::RecordAnalysis& analysis);

  // REQUIRES: sourceName names an existing file.
  void convert(std::string_view sourceName, services::OutputFile& report, RunCounters& counters);

 private:
  services::Console& console_;
  RecordBatch firstBatch_;
  RecordBatch secondBatch_;
  // Last, so that it is gone first: a conversion still running ends before the batches.
  services::WorkerTeam team_;
};

}  // namespace kuwake::run
