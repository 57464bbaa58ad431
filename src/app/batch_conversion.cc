#include "app/batch_conversion.h"

#include <string>
#include <vector>

#include "app/batch_names.h"
#include "app/conversion_session.h"
#include "app/listed_source.h"
#include "app/table_choice.h"
#include "services/files/wildcard_names.h"
#include "services/location.h"
#include "services/process/signals.h"

namespace kuwake::app {
namespace {

using services::Location;

void sayOnErrors(services::Console& console, services::Console& errors, std::string_view line) {
  console.flush();  // keeps the two streams in order on one terminal
  errors.printLine(line);
  errors.flush();
}

void sayNotFound(services::Console& console, services::Console& errors, std::string_view name) {
  sayOnErrors(console, errors, "変換元ファイルが見つかりません: " + std::string(name));
}

}  // namespace

ExitStatus runBatchConversion(services::Console& console, services::Console& errors,
                              const CommandLine& commandLine) {
  ConversionSession session(batchTable(commandLine.tableName, console));
  // The names on the command line are the list: the same step as the lines of a list file.
  // What they stand for is found before anything is written, as a shell finds it: a
  // pattern never takes the report this run creates.
  session.moveTo(Location::kListReading);
  // A source missing, unnamable or refused (UTF-16, said by the run) leaves the batch
  // incomplete. A name CP932 cannot hold, given or matched, would name another file.
  bool allConverted = true;
  std::vector<services::FileName> names;
  std::vector<std::string> unnamable;
  for (const services::TypedText& argument : commandLine.sourceNames) {
    if (!argument.expressible) {
      unnamable.push_back(argument.text.bytes());
      continue;
    }
    services::ArgumentNames found = services::namesOfArgument(argument.text);
    names.insert(names.end(), found.names.begin(), found.names.end());
    unnamable.insert(unnamable.end(), found.unnamable.begin(), found.unnamable.end());
  }
  for (const std::string& name : unnamable) {
    allConverted = false;
    sayOnErrors(console, errors,
                "変換元ファイル名に Shift_JIS にない文字があります（変換しません）: " + name);
  }
  const std::vector<BatchName> batch = sortOutBatchNames(names);
  session.convert(console, errors, ReportRule::kBatch, [&](ReportedRun& reportedRun) {
    session.moveTo(Location::kListReading);
    for (const BatchName& entry : batch) {
      services::checkSignals();
      switch (entry.kind) {
        case BatchName::Kind::kOutput:
          console.printLine(entry.name.bytes() + " は " + entry.outputOf.bytes() +
                            " の出力なので、変換しません。");
          break;
        case BatchName::Kind::kPattern:
          allConverted = false;
          sayNotFound(console, errors, entry.name.bytes());
          break;
        case BatchName::Kind::kSource: {
          const ListedOutcome outcome = convertListedSource(reportedRun, entry.name);
          allConverted = allConverted && outcome == ListedOutcome::kConverted;
          if (outcome == ListedOutcome::kMissing) sayNotFound(console, errors, entry.name.bytes());
          break;
        }
      }
    }
  });
  return allConverted ? ExitStatus::kDone : ExitStatus::kSourcesMissing;
}

}  // namespace kuwake::app
