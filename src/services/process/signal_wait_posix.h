// The POSIX console's wait for input that a signal ends: shared by the signal handling and
// the console of the POSIX side only.
#pragma once

namespace kuwake::services {

// Waits until fd has input (or its end) to read. False when a signal has come since
// signalCount() gave seen, also one that came just before the wait, which a plain
// blocking read would miss.
[[nodiscard]] bool waitForInput(int fd, unsigned seen);

}  // namespace kuwake::services
