// KUWAKE: writes the ward into every address of 堺市 in the files an operator names.
// This is the one place where a failure, an interrupt or a signal becomes a report and an
// exit status; by the time it is caught, every open file has been flushed and closed.
#include <clocale>
#include <exception>
#include <new>
#include <optional>

#include "app/dialogue.h"
#include "app/exit_status.h"
#include "services/console.h"
#include "services/error_report.h"
#include "services/failure.h"
#include "services/location.h"
#include "services/signals.h"
#include "services/standard_streams.h"

namespace {

using kuwake::app::ExitStatus;
using kuwake::services::Ending;
using kuwake::services::Failure;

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
    case Ending::kInterrupted:
      break;
  }
  return ExitStatus::kFatalError;
}

ExitStatus reportEnding(kuwake::services::Console& console, const Failure& failure) {
  switch (failure.ending()) {
    case Ending::kFatalError:
      kuwake::services::fatalErrorReport(console, failure);
      return ExitStatus::kFatalError;
    case Ending::kInterrupted:
      kuwake::services::stopMessage(console, failure.location());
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

int main() {
  // Before anything opens a file: a closed descriptor 1 must not become the report.
  kuwake::services::openClosedStandardStreams();
  std::setlocale(LC_ALL, "");
  kuwake::services::installSignalHandlers();
  kuwake::services::Console console(0, 1);
  ExitStatus status = ExitStatus::kFatalError;
  try {
    status = kuwake::app::runDialogue(console);
  } catch (const Failure& failure) {
    status = withLateSignal(reportEnding(console, failure));
  } catch (const std::bad_alloc&) {
    status = withLateSignal(
        reportEnding(console, Failure::fatal(kuwake::services::error::kNoMemory)));
  } catch (const std::exception&) {
    kuwake::services::internalFaultReport(console, kuwake::services::currentLocation());
    status = withLateSignal(status);
  }
  return static_cast<int>(status);
}
