#include "app/batch_conversion.h"

#include <string>

#include "app/listed_source.h"
#include "app/loaded_tables.h"
#include "app/report_name.h"
#include "run/conversion_run.h"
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
  const LoadedTables tables(commandLine.tableName);

  step.moveTo(Location::kCreateReport);
  services::OutputFile report =
      services::OutputFile::openForOutput(reportNameFor(services::readClock()));
  run::ConversionRun conversionRun(console, errors, tables.analysis());
  // The names on the command line are the list: the same step as the lines of a list file.
  step.moveTo(Location::kListReading);
  // A source missing, refused (UTF-16, said by the run) or with a name CP932 cannot hold
  // leaves the batch incomplete.
  bool allConverted = true;
  for (const services::TypedText& sourceName : commandLine.sourceNames) {
    services::checkSignals();
    // A name CP932 cannot hold would name another file: it is said and passed over.
    const ListedOutcome outcome =
        sourceName.expressible
            ? convertListedSource(conversionRun, sourceName.text, report, counters)
            : ListedOutcome::kMissing;
    allConverted = allConverted && outcome == ListedOutcome::kConverted;
    if (outcome == ListedOutcome::kMissing) {
      console.flush();  // keeps the two streams in order on one terminal
      errors.printLine((sourceName.expressible ? "変換元ファイルが見つかりません: "
                                               : "変換元ファイル名に Shift_JIS にない文字があります: ") +
                       sourceName.text.bytes());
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
