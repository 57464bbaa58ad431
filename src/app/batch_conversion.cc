#include "app/batch_conversion.h"

#include <string>

#include "app/batch_names.h"
#include "app/conversion_session.h"
#include "app/listed_source.h"
#include "app/table_choice.h"
#include "services/location.h"
#include "services/process/signals.h"

namespace kuwake::app {
namespace {

using services::Location;

void sayNotFound(services::Console& console, services::Console& errors, std::string_view name) {
  console.flush();  // keeps the two streams in order on one terminal
  errors.printLine("変換元ファイルが見つかりません: " + std::string(name));
  errors.flush();
}

}  // namespace

ExitStatus runBatchConversion(services::Console& console, services::Console& errors,
                              const CommandLine& commandLine) {
  ConversionSession session(batchTable(commandLine.tableName, console));
  // A source missing or refused (UTF-16, said by the run) leaves the batch incomplete.
  bool allConverted = true;
  session.convert(console, errors, ReportRule::kBatch, [&](ReportedRun& reportedRun) {
    // The names on the command line are the list: the same step as the lines of a list file.
    session.moveTo(Location::kListReading);
    for (const BatchName& entry : sortOutBatchNames(commandLine.sourceNames)) {
      services::checkSignals();
      switch (entry.kind) {
        case BatchName::Kind::kOutput:
          console.printLine(entry.name + " は " + entry.outputOf + " の出力なので、変換しません。");
          break;
        case BatchName::Kind::kPattern:
          allConverted = false;
          sayNotFound(console, errors, entry.name);
          break;
        case BatchName::Kind::kSource: {
          const ListedOutcome outcome = convertListedSource(reportedRun, entry.name);
          allConverted = allConverted && outcome == ListedOutcome::kConverted;
          if (outcome == ListedOutcome::kMissing) sayNotFound(console, errors, entry.name);
          break;
        }
      }
    }
  });
  return allConverted ? ExitStatus::kDone : ExitStatus::kSourcesMissing;
}

}  // namespace kuwake::app
