// Windows side only: what the console's control events (Ctrl+C, Ctrl+Break, closing the
// window, log-off, shut-down) share with the console's reads, so that an event ends a wait.
#pragma once

namespace kuwake::services {

// A manual-reset event, set at every console event. Returned as the HANDLE it is.
[[nodiscard]] void* consoleEventHandle();

// Marks a blocking console read or write on the main thread for its lifetime: a console
// event cancels it (a real console ends a read itself; wine's does not).
class CancellableConsoleCall {
 public:
  CancellableConsoleCall();
  CancellableConsoleCall(const CancellableConsoleCall&) = delete;
  CancellableConsoleCall& operator=(const CancellableConsoleCall&) = delete;
  ~CancellableConsoleCall();
};

// Waits on handle and the console events together: true when handle is signalled first,
// false when a console event after the seen-th has come (also one that came just before).
[[nodiscard]] bool waitUnlessEvent(void* handle, unsigned seen);

}  // namespace kuwake::services
