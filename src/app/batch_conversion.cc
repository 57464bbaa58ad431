#include "app/batch_conversion.h"

#include <string>

#include "app/listed_source.h"
#include "app/loaded_tables.h"
#include "app/report_name.h"
#include "run/conversion_run.h"
#include "run/conversion_table_file.h"
#include "run/run_counters.h"
#include "services/location.h"
#include "services/process/signals.h"
#include "services/files/text_file.h"

namespace kuwake::app {

using services::Location;
using services::LocationStep;

ExitStatus runBatchConversion(services::Console& console, services::Console& errors,
                              const CommandLine& commandLine) {
  LocationStep step(Location::kStartUp);
  run::RunCounters counters;
  const LoadedTables tables(batchTable(commandLine.tableName, console));

  step.moveTo(Location::kCreateReport);
  services::OutputFile report =
      services::OutputFile::openForOutput(reportNameFor(services::readClock()));
  run::ConversionRun conversionRun(console, errors, tables.analysis());
  // The names on the command line are the list: the same step as the lines of a list file.
  step.moveTo(Location::kListReading);
  // A source missing or refused (UTF-16, said by the run) leaves the batch incomplete.
  bool allConverted = true;
  for (const std::string& sourceName : commandLine.sourceNames) {
    services::checkSignals();
    const ListedOutcome outcome = convertListedSource(conversionRun, sourceName, report, counters);
    allConverted = allConverted && outcome == ListedOutcome::kConverted;
    if (outcome == ListedOutcome::kMissing) {
      console.flush();  // keeps the two streams in order on one terminal
      errors.printLine("変換元ファイルが見つかりません: " + sourceName);
      errors.flush();
    }
  }
  step.moveTo(Location::kCloseReport);
  report.close();

  step.moveTo(Location::kClosingLines);
  console.printLine("変換終了。");
  return allConverted ? ExitStatus::kDone : ExitStatus::kSourcesMissing;
}

}  // namespace kuwake::app
