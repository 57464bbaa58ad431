// Windows side only: what the console's control events (Ctrl+C, Ctrl+Break, closing the
// window, log-off, shut-down) share with the console's reads, so that an event ends a wait.
#pragma once

namespace kuwake::services {

// A manual-reset event, set at every console event; a wait on it with the input ends when
// either comes. Returned as the HANDLE it is.
[[nodiscard]] void* consoleEventHandle();

// Marks a blocking console read on the main thread for its lifetime: a console event
// cancels it (a real console ends the read itself; wine's does not).
class CancellableConsoleRead {
 public:
  CancellableConsoleRead();
  CancellableConsoleRead(const CancellableConsoleRead&) = delete;
  CancellableConsoleRead& operator=(const CancellableConsoleRead&) = delete;
  ~CancellableConsoleRead();
};

}  // namespace kuwake::services
