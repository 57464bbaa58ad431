#include "services/signals.h"

#include <windows.h>

#include <atomic>

#include "services/console_events_win32.h"

namespace kuwake::services {
namespace {

// The first event's ending, plus one; 0 while none has come. The handler runs on a thread
// of its own, so the note is atomic.
std::atomic<int> notedEnding{0};
HANDLE eventHandle = nullptr;
HANDLE mainThread = nullptr;
std::atomic<bool> consoleReadRunning{false};

void note(Ending ending) {
  int none = 0;
  notedEnding.compare_exchange_strong(none, static_cast<int>(ending) + 1);
  SetEvent(eventHandle);
  // A read that has not started yet when the cancel comes would miss it: try again
  // for a while, as long as the read is marked.
  for (int attempt = 0; attempt < 100 && consoleReadRunning.load(); ++attempt) {
    if (CancelSynchronousIo(mainThread)) break;
    Sleep(10);
  }
}

BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      note(Ending::kInterrupted);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      note(event == CTRL_CLOSE_EVENT ? Ending::kConsoleClosed : Ending::kTerminated);
      // Windows ends the process when the handler returns: hold it here while the main
      // thread closes the files and returns, which ends the process with its status.
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void installSignalHandlers() {
  eventHandle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

std::optional<Ending> pendingEnding() {
  const int noted = notedEnding.load(std::memory_order_relaxed);
  if (noted == 0) return std::nullopt;
  return static_cast<Ending>(noted - 1);
}

void checkSignals() {
  if (notedEnding.load(std::memory_order_relaxed) == 0) return;  // asked once per record
  if (const std::optional<Ending> ending = pendingEnding()) throw Failure::ended(*ending);
}

void* consoleEventHandle() { return eventHandle; }

CancellableConsoleRead::CancellableConsoleRead() { consoleReadRunning.store(true); }

CancellableConsoleRead::~CancellableConsoleRead() { consoleReadRunning.store(false); }

}  // namespace kuwake::services
