// KUWAKE: writes the ward into every address of 堺市 in the files an operator names.
// This is the one place where a failure, an interrupt or a signal becomes a report and an
// exit status; by the time it is caught, every open file has been flushed and closed.
#include <clocale>
#include <exception>
#include <new>
#include <optional>

#include "app/batch_conversion.h"
#include "app/command_line.h"
#include "app/dialogue.h"
#include "app/error_report.h"
#include "app/exit_status.h"
#include "app/own_console_batch.h"
#include "app/table_choice.h"
#include "app/usage.h"
#include "services/console/console.h"
#include "services/console/console_window.h"
#include "services/files/path_parts.h"
#include "services/failure.h"
#include "services/process/command_arguments.h"
#include "services/process/freed_memory.h"
#include "services/process/locale_codec.h"
#include "services/process/signals.h"
#include "services/process/standard_streams.h"

namespace {

using kuwake::app::CommandLine;
using kuwake::app::ExitStatus;
using kuwake::services::Ending;
using kuwake::services::Failure;
using kuwake::services::KeyWait;

// The ends that show nothing.
ExitStatus silentEndStatus(Ending ending) {
  switch (ending) {
    case Ending::kConsoleClosed:
      return ExitStatus::kConsoleClosed;
    case Ending::kQuit:
      return ExitStatus::kQuit;
    case Ending::kTerminated:
      return ExitStatus::kTerminated;
    case Ending::kFatalError:
    case Ending::kInternalFault:
    case Ending::kInterrupted:
      break;
  }
  return ExitStatus::kFatalError;
}

// A batch reports on standard error and waits for no key; the dialogue on its console.
ExitStatus reportEnding(kuwake::services::Console& console, KeyWait keyWait,
                        const Failure& failure) {
  switch (failure.ending()) {
    case Ending::kFatalError:
      kuwake::services::fatalErrorReport(console, failure, kuwake::app::missingTableNote(failure),
                                         keyWait);
      return ExitStatus::kFatalError;
    case Ending::kInternalFault:
      kuwake::services::internalFaultReport(console, failure.location(), keyWait);
      return ExitStatus::kFatalError;
    case Ending::kInterrupted:
      kuwake::services::stopMessage(console, failure.location(), keyWait);
      return ExitStatus::kInterrupted;
    default:
      return silentEndStatus(failure.ending());
  }
}

// A hangup, quit or terminate that came while a report waited for its key ends as that
// signal does; Ctrl+C there only ends the wait.
ExitStatus withLateSignal(ExitStatus status) {
  const std::optional<Ending> late = kuwake::services::pendingEnding();
  if (!late || *late == Ending::kInterrupted) return status;
  return silentEndStatus(*late);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before anything opens a file: a closed descriptor 1 must not become the report.
  kuwake::services::openClosedStandardStreams();
  kuwake::services::keepFreedMemoryForReuse();
  std::setlocale(LC_ALL, "");
  kuwake::services::Console console;
  kuwake::services::Console errors(kuwake::services::ConsoleStream::kErrors);
  // Anything on the command line is for a script (a batch, or an answer such as --help):
  // its reports go to standard error and wait for no key, also one that comes while the
  // arguments are read (a name beyond ASCII needs the codec).
  const bool batch = argc > 1;
  kuwake::services::Console& reports = batch ? errors : console;
  KeyWait keyWait = batch ? KeyWait::kNone : KeyWait::kWait;

  ExitStatus status = ExitStatus::kFatalError;
  // While a failure is being reported, a signal must not raise another: the console is
  // written out without throwing. What the program did not raise as a Failure itself
  // becomes one here, still in the step it arose in (LocationStep keeps it).
  const auto report = [&](const Failure& failure) {
    console.writeOnTheWayOut();
    return withLateSignal(reportEnding(reports, keyWait, failure));
  };
  try {
    const CommandLine commandLine =
        kuwake::app::readCommandLine(kuwake::services::commandArguments(argc, argv));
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
    // A batch whose window closes as it ends waits for a key, as the dialogue does.
    const std::optional<kuwake::app::OwnConsoleBatch> ownConsole = kuwake::app::ownConsoleBatch(
        kuwake::services::consoleProcessCount(), commandLine, kuwake::services::systemPathRules());
    if (ownConsole) keyWait = KeyWait::kWait;
    kuwake::services::prepareTerminalText();
    kuwake::services::installSignalHandlers();
    if (ownConsole) {
      status = kuwake::app::runOwnConsoleBatch(console, errors, commandLine, *ownConsole);
    } else {
      status = batch ? kuwake::app::runBatchConversion(console, errors, commandLine)
                     : kuwake::app::runDialogue(console);
    }
  } catch (const Failure& failure) {
    status = report(failure);
  } catch (const std::bad_alloc&) {
    status = report(Failure::fatal(kuwake::services::error::kNoMemory));
  } catch (const std::exception&) {
    status = report(Failure::internalFault());
  }
  console.writeOnTheWayOut();
  errors.writeOnTheWayOut();
  return static_cast<int>(status);
}
