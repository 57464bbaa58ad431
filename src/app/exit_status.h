// How the program ends, as its exit status, and the one list of them with their meanings
// that --help shows (the manual pages and the README list the same).
#pragma once

#include <string_view>
#include <vector>

namespace kuwake::app {

enum class ExitStatus : int {
  kDone = 0,             // closing lines and a key
  kStopped = 1,          // invalid mode answer: stop message and a key
  kFatalError = 2,       // fatal error report (or an internal fault) and a key
  kSourcesMissing = 3,   // a batch named sources missing or refused; the others were converted
  kUsageError = 64,      // a command line that is not understood: the usage on standard error
  kConsoleClosed = 129,  // terminal closed, or no more input at a prompt
  kInterrupted = 130,    // Ctrl+C: stop text and a key
  kQuit = 131,           // SIGQUIT (Ctrl+\)
  kTerminated = 143,     // SIGTERM
};

struct ExitStatusMeaning {
  ExitStatus status;
  std::string_view japanese;  // CP932
  std::string_view english;
};

// Every status this system can end with, in the order of their numbers.
[[nodiscard]] std::vector<ExitStatusMeaning> exitStatusMeanings();

}  // namespace kuwake::app
