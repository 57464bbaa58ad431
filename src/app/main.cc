// KUWAKE: writes the ward into every address of 堺市 in the files an operator names.
// This is the one place where a failure, an interrupt or a signal becomes a report and an
// exit status; by the time it is caught, every open file has been flushed and closed.
#include <clocale>
#include <exception>
#include <new>

#include "app/dialogue.h"
#include "app/exit_status.h"
#include "services/console.h"
#include "services/error_report.h"
#include "services/failure.h"
#include "services/location.h"
#include "services/signals.h"

namespace {

using kuwake::app::ExitStatus;
using kuwake::services::Ending;
using kuwake::services::Failure;

ExitStatus reportEnding(kuwake::services::Console& console, const Failure& failure) {
  switch (failure.ending()) {
    case Ending::kFatalError:
      kuwake::services::fatalErrorReport(console, failure);
      return ExitStatus::kFatalError;
    case Ending::kInterrupted:
      kuwake::services::stopMessage(console, failure.location());
      return ExitStatus::kInterrupted;
    case Ending::kConsoleClosed:
      return ExitStatus::kConsoleClosed;
    case Ending::kTerminated:
      return ExitStatus::kTerminated;
  }
  return ExitStatus::kFatalError;
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  kuwake::services::installSignalHandlers();
  kuwake::services::Console console;
  ExitStatus status = ExitStatus::kFatalError;
  try {
    status = kuwake::app::runDialogue(console);
  } catch (const Failure& failure) {
    status = reportEnding(console, failure);
  } catch (const std::bad_alloc&) {
    status = reportEnding(console, Failure::fatal(kuwake::services::error::kNoMemory));
  } catch (const std::exception&) {
    kuwake::services::internalFaultReport(console, kuwake::services::currentLocation());
  }
  console.flush();
  return static_cast<int>(status);
}
