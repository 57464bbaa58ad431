#include "app/batch_conversion.h"

#include <string>
#include <vector>

#include "app/conversion_session.h"
#include "app/listed_source.h"
#include "services/files/wildcard_names.h"
#include "services/location.h"
#include "services/process/signals.h"

namespace kuwake::app {

using services::Location;

ExitStatus runBatchConversion(services::Console& console, services::Console& errors,
                              const CommandLine& commandLine) {
  ConversionSession session(commandLine.tableName);
  // The names on the command line are the list: the same step as the lines of a list file.
  // What they stand for is found before anything is written, as a shell finds it: a
  // pattern never takes the report this run creates.
  session.moveTo(Location::kListReading);
  std::vector<services::ArgumentNames> sources;
  for (const std::string& argument : commandLine.sourceNames) {
    sources.push_back(services::namesOfArgument(argument));
  }
  // A source missing or refused (UTF-16, said by the run) leaves the batch incomplete.
  bool allConverted = true;
  const auto printOnErrors = [&](std::string_view line) {
    console.flush();  // keeps the two streams in order on one terminal
    errors.printLine(line);
    errors.flush();
  };
  session.convert(console, errors, [&](ReportedRun& reportedRun) {
    session.moveTo(Location::kListReading);
    for (const services::ArgumentNames& argumentNames : sources) {
      for (const std::string& unnamable : argumentNames.unnamable) {
        allConverted = false;
        printOnErrors("変換元ファイル名に Shift_JIS にない文字があります（変換しません）: " +
                      unnamable);
      }
      for (const std::string& sourceName : argumentNames.names) {
        services::checkSignals();
        const ListedOutcome outcome = convertListedSource(reportedRun, sourceName);
        allConverted = allConverted && outcome == ListedOutcome::kConverted;
        if (outcome == ListedOutcome::kMissing) {
          printOnErrors("変換元ファイルが見つかりません: " + sourceName);
        }
      }
    }
  });
  return allConverted ? ExitStatus::kDone : ExitStatus::kSourcesMissing;
}

}  // namespace kuwake::app
