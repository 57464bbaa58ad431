// ConversionSession: the frame the dialogue and the batch share. It holds the program's
// steps from start-up, where the tables are loaded with nothing shown and the running
// totals start at 0, to the closing line "変換終了。"; in between, convert() keeps one report
// open while its caller names the sources. A mode prompt before and a key wait after are
// the caller's.
#pragma once

#include <functional>

#include "app/loaded_tables.h"
#include "app/table_choice.h"
#include "run/conversion_run.h"
#include "run/run_counters.h"
#include "services/console/console.h"
#include "services/files/text_file.h"
#include "services/location.h"

namespace kuwake::app {

// The session's one conversion run, each source's block going to the open report.
class ReportedRun {
 public:
  ReportedRun(run::ConversionRun& conversionRun, services::OutputFile& report,
              run::RunCounters& counters)
      : conversionRun_(conversionRun), report_(report), counters_(counters) {}

  // False when the source is UTF-16 and so left alone. REQUIRES: sourceName names an
  // existing file.
  bool convert(const services::FileName& sourceName) {
    const bool converted = conversionRun_.convert(sourceName, report_, counters_);
    anyConverted_ = anyConverted_ || converted;
    return converted;
  }
  // Whether a block went to the report.
  [[nodiscard]] bool anyConverted() const { return anyConverted_; }

 private:
  run::ConversionRun& conversionRun_;
  services::OutputFile& report_;
  run::RunCounters& counters_;
  bool anyConverted_ = false;
};

// How the report is named and kept. The dialogue's takes its stamp alone, and a name
// already there is error 64. A batch's takes the first free name of its stamp (_2, _3 …,
// each created exclusively), and none is left when nothing was converted: batches in a
// loop, side by side or from cron each keep their own report and leave no empty ones.
enum class ReportRule { kDialogue, kBatch };

class ConversionSession {
 public:
  // Fails as loading the conversion table fails.
  explicit ConversionSession(const TableFile& conversionTable);
  ConversionSession(const ConversionSession&) = delete;
  ConversionSession& operator=(const ConversionSession&) = delete;

  // The caller's own steps (a prompt, the reading of a list) are steps of the session.
  void moveTo(services::Location step) { step_.moveTo(step); }

  // Creates the report by rule, has convertSources convert what its caller names, closes
  // the report and shows "変換終了。" on console, staying in that step for a key wait to
  // come. refusals: where a refused source is said. Failures leave as services::Failure.
  void convert(services::Console& console, services::Console& refusals, ReportRule rule,
               const std::function<void(ReportedRun&)>& convertSources);

 private:
  services::LocationStep step_;  // first: the tables load in the start-up step
  LoadedTables tables_;
  run::RunCounters counters_;
};

}  // namespace kuwake::app
