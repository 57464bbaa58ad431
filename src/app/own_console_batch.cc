/*
 * Picks out a batch that has its console window to itself and runs it with a key prompt at the
 * end. ownConsoleBatch() settles the work folder, possibly empty; runOwnConsoleBatch() enters it
 * before converting, so that relative names resolve there.
 */
#include "app/own_console_batch.h"

#include <algorithm>

#include "app/batch_conversion.h"
#include "services/location.h"
#include "services/process/current_folder.h"

namespace kuwake::app {

using services::Location;
using services::LocationStep;

std::optional<OwnConsoleBatch> ownConsoleBatch(unsigned consoleProcesses,
                                               const CommandLine& commandLine,
                                               services::PathRules rules) {
  // A shell sharing the window raises the count above 1, and then the run stays an ordinary one.
  if (consoleProcesses != 1 || commandLine.action != CommandLine::Action::kBatch) {
    return std::nullopt;
  }
  const auto isFull = [rules](const services::FileName& name) {
    return services::isFullPath(name.bytes(), rules);
  };
  // A table named on the command line is a name too; without one the table is looked for
  // in the work folder.
  const bool tableKeepsItsMeaning = !commandLine.tableName || isFull(*commandLine.tableName);
  OwnConsoleBatch batch;
  if (tableKeepsItsMeaning &&
      std::all_of(commandLine.sourceNames.begin(), commandLine.sourceNames.end(),
                  [&](const services::TypedText& name) { return isFull(name.text); })) {
    // all_of also holds for an empty list, so front() relies on a batch carrying at least one
    // source name.
    const services::FileName& first = commandLine.sourceNames.front().text;
    batch.workFolder = first.part(0, services::fileNameOffset(first.bytes(), rules));
  }
  return batch;
}

ExitStatus runOwnConsoleBatch(services::Console& console, services::Console& errors,
                              const CommandLine& commandLine, const OwnConsoleBatch& batch) {
  if (!batch.workFolder.empty()) {
    const LocationStep step(Location::kStartUp);
    services::enterFolder(batch.workFolder);
  }
  // A Failure thrown here passes over the prompt below; only a returned status reaches it.
  const ExitStatus status = runBatchConversion(console, errors, commandLine);
  const LocationStep step(Location::kClosingLines);
  console.printLine("何かキーを押してください");
  console.waitKey();
  return status;
}

}  // namespace kuwake::app
