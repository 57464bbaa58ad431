// Interrupt (SIGINT), hangup (SIGHUP), quit (SIGQUIT) and terminate (SIGTERM). The handlers
// only note the signal and put the terminal back; the program sees the note at its next
// check, at the latest once per record, per table line and per list line, and a blocking
// call returns at once because none is restarted. SIGXFSZ is ignored so that a file-size
// limit shows as a failed write (error 67) instead of killing the program.
#pragma once

#include <optional>

#include "services/failure.h"

namespace kuwake::services {

void installSignalHandlers();

// How the latest signal received asks the program to end, if one has arrived.
[[nodiscard]] std::optional<Ending> pendingEnding();

// Raises Failure::ended for a pending signal; returns when there is none.
void checkSignals();

// How many signals have arrived so far.
[[nodiscard]] unsigned signalCount();

// Waits until fd has input (or its end) to read. False when a signal has come since
// signalCount() gave seen, also one that came just before the wait, which a plain
// blocking read would miss.
[[nodiscard]] bool waitForInput(int fd, unsigned seen);

}  // namespace kuwake::services
