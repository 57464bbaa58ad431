#include "app/batch_conversion.h"

#include <string>

#include "app/conversion_session.h"
#include "app/listed_source.h"
#include "services/location.h"
#include "services/process/signals.h"

namespace kuwake::app {

using services::Location;

ExitStatus runBatchConversion(services::Console& console, services::Console& errors,
                              const CommandLine& commandLine) {
  ConversionSession session(commandLine.tableName);
  // A source missing or refused (UTF-16, said by the run) leaves the batch incomplete.
  bool allConverted = true;
  session.convert(console, errors, [&](ReportedRun& reportedRun) {
    // The names on the command line are the list: the same step as the lines of a list file.
    session.moveTo(Location::kListReading);
    for (const std::string& sourceName : commandLine.sourceNames) {
      services::checkSignals();
      const ListedOutcome outcome = convertListedSource(reportedRun, sourceName);
      allConverted = allConverted && outcome == ListedOutcome::kConverted;
      if (outcome == ListedOutcome::kMissing) {
        console.flush();  // keeps the two streams in order on one terminal
        errors.printLine("変換元ファイルが見つかりません: " + sourceName);
        errors.flush();
      }
    }
  });
  return allConverted ? ExitStatus::kDone : ExitStatus::kSourcesMissing;
}

}  // namespace kuwake::app
