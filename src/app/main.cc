// KUWAKE: writes the ward into every address of 堺市 in the files an operator names.
// This is the one place where a failure, an interrupt or a signal becomes a report and an
// exit status; by the time it is caught, every open file has been flushed and closed.
#include <clocale>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

#include "app/batch_conversion.h"
#include "app/command_line.h"
#include "app/dialogue.h"
#include "app/exit_status.h"
#include "app/installed_table.h"
#include "app/usage.h"
#include "services/console.h"
#include "services/error_report.h"
#include "services/failure.h"
#include "services/location.h"
#include "services/signals.h"

namespace {

using kuwake::app::CommandLine;
using kuwake::app::ExitStatus;
using kuwake::services::Ending;
using kuwake::services::Failure;
using kuwake::services::KeyWait;

// A batch reports on standard error and waits for no key; the dialogue on its console.
ExitStatus reportEnding(kuwake::services::Console& console, KeyWait keyWait,
                        const Failure& failure) {
  switch (failure.ending()) {
    case Ending::kFatalError:
      kuwake::services::fatalErrorReport(console, failure, kuwake::app::installedTableNote(failure),
                                         keyWait);
      return ExitStatus::kFatalError;
    case Ending::kInterrupted:
      kuwake::services::stopMessage(console, failure.location(), keyWait);
      return ExitStatus::kInterrupted;
    case Ending::kConsoleClosed:
      return ExitStatus::kConsoleClosed;
    case Ending::kTerminated:
      return ExitStatus::kTerminated;
  }
  return ExitStatus::kFatalError;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::setlocale(LC_ALL, "");
  const CommandLine commandLine =
      kuwake::app::readCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  kuwake::services::Console console(0, 1);
  kuwake::services::Console errors(0, 2);
  switch (commandLine.action) {
    case CommandLine::Action::kHelp:
      kuwake::app::showHelp(console);
      return static_cast<int>(ExitStatus::kDone);
    case CommandLine::Action::kVersion:
      kuwake::app::showVersion(console);
      return static_cast<int>(ExitStatus::kDone);
    case CommandLine::Action::kUsageError:
      kuwake::app::showUsageError(errors, commandLine.problem);
      return static_cast<int>(ExitStatus::kUsageError);
    case CommandLine::Action::kDialogue:
    case CommandLine::Action::kBatch:
      break;
  }
  const bool batch = commandLine.action == CommandLine::Action::kBatch;
  kuwake::services::Console& reports = batch ? errors : console;
  const KeyWait keyWait = batch ? KeyWait::kNone : KeyWait::kWait;

  kuwake::services::installSignalHandlers();
  ExitStatus status = ExitStatus::kFatalError;
  try {
    status = batch ? kuwake::app::runBatchConversion(console, errors, commandLine)
                   : kuwake::app::runDialogue(console);
  } catch (const Failure& failure) {
    console.flush();
    status = reportEnding(reports, keyWait, failure);
  } catch (const std::bad_alloc&) {
    console.flush();
    status = reportEnding(reports, keyWait, Failure::fatal(kuwake::services::error::kNoMemory));
  } catch (const std::exception&) {
    console.flush();
    kuwake::services::internalFaultReport(reports, kuwake::services::currentLocation(), keyWait);
  }
  console.flush();
  errors.flush();
  return static_cast<int>(status);
}
