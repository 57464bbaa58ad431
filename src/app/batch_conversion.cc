#include "app/batch_conversion.h"

#include <string>

#include "app/listed_source.h"
#include "app/report_name.h"
#include "run/conversion_run.h"
#include "run/run_counters.h"
#include "services/location.h"
#include "services/signals.h"
#include "services/text_file.h"
#include "ward/conversion_table.h"
#include "ward/record_analysis.h"
#include "ward/split_town_rules.h"
#include "ward/ward_names.h"

namespace kuwake::app {

using services::enterLocation;
using services::Location;

ExitStatus runBatchConversion(services::Console& console, services::Console& errors,
                              const CommandLine& commandLine) {
  enterLocation(Location::kStartUp);
  const ward::WardNames wardNames = ward::builtInWardNames();
  const ward::SplitTownRules splitTownRules = ward::builtInSplitTownRules();
  run::RunCounters counters;
  const ward::ConversionTable conversionTable = ward::loadConversionTable(commandLine.tableName);
  const ward::RecordAnalysis analysis(wardNames, splitTownRules, conversionTable);

  enterLocation(Location::kCreateReport);
  services::OutputFile report =
      services::OutputFile::openForOutput(reportNameFor(services::readClock()));
  run::ConversionRun conversionRun(console, analysis);
  // The names on the command line are the list: the same step as the lines of a list file.
  enterLocation(Location::kListReading);
  bool allFound = true;
  for (const std::string& sourceName : commandLine.sourceNames) {
    services::checkSignals();
    if (!convertListedSource(conversionRun, sourceName, report, counters)) {
      allFound = false;
      console.flush();  // keeps the two streams in order on one terminal
      errors.printLine("変換元ファイルが見つかりません: " + sourceName);
      errors.flush();
    }
  }
  enterLocation(Location::kCloseReport);
  report.close();

  enterLocation(Location::kClosingLines);
  console.printLine("変換終了。");
  return allFound ? ExitStatus::kDone : ExitStatus::kSourcesMissing;
}

}  // namespace kuwake::app
