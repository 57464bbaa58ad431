// Interrupt (SIGINT), hangup (SIGHUP), quit (SIGQUIT) and terminate (SIGTERM); on Windows
// the console's Ctrl+C and Ctrl+Break, its closing, log-off and shut-down, which end the
// program as SIGINT, SIGHUP and SIGTERM do. The handlers only note the event (and put the
// terminal back); the program sees the note at its next check, at the latest once per
// record, per table line and per list line, and a blocking call returns at once because
// none is restarted. SIGXFSZ is ignored so that a file-size limit shows as a failed write
// (error 67) instead of killing the program.
#pragma once

#include <optional>
#include <string_view>

#include "services/failure.h"

namespace kuwake::services {

// A handler the system refuses is an internal fault (Failure::internalFault).
void installSignalHandlers();

// How the latest signal received asks the program to end, if one has arrived.
[[nodiscard]] std::optional<Ending> pendingEnding();

// Raises Failure::ended for a pending signal; returns when there is none.
void checkSignals();

// How many signals (console events) have arrived so far.
[[nodiscard]] unsigned signalCount();

// What brings about an end on this system, in its own words, for the usage text; empty
// where nothing does (a fatal error or an internal fault, SIGQUIT on Windows).
struct EndingCause {
  std::string_view japanese;
  std::string_view english;
};
[[nodiscard]] EndingCause endingCause(Ending ending);

}  // namespace kuwake::services
