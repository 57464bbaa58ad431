#include "services/process/signals.h"

#include <windows.h>

#include <atomic>

#include "services/process/console_events_win32.h"

namespace kuwake::services {
namespace {

// The latest event's ending, plus one (0 while none has come), and how many have come. The
// handler runs on a thread of its own, so the notes are atomic.
std::atomic<int> notedEnding{0};
std::atomic<unsigned> notedCount{0};
HANDLE eventHandle = nullptr;
HANDLE mainThread = nullptr;
std::atomic<bool> consoleCallRunning{false};

void note(Ending ending) {
  // The latest counts: closing the window during the key wait of a stop message ends as
  // the closing does.
  notedEnding.store(static_cast<int>(ending) + 1);
  notedCount.fetch_add(1);
  SetEvent(eventHandle);
  // A call that has not started yet when the cancel comes would miss it: try again for a
  // while, as long as the call is marked.
  for (int attempt = 0; attempt < 100 && consoleCallRunning.load(); ++attempt) {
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
  // A program that Ctrl+C or the window's closing would end without closing its files
  // does not start.
  eventHandle = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (eventHandle == nullptr ||
      !DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread,
                       0, FALSE, DUPLICATE_SAME_ACCESS) ||
      !SetConsoleCtrlHandler(onConsoleEvent, TRUE)) {
    throw Failure::internalFault();
  }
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

unsigned signalCount() { return notedCount.load(); }

EndingCause endingCause(Ending ending) {
  switch (ending) {
    case Ending::kConsoleClosed:
      return {"コンソール ウィンドウを閉じた、または入力が終わった",
              "the console window was closed, or the input ended"};
    case Ending::kInterrupted:
      return {"Ctrl+C か Ctrl+Break で中断した", "interrupted by Ctrl+C or Ctrl+Break"};
    case Ending::kTerminated:
      return {"ログオフかシャットダウンで終了した", "ended by a log-off or shut-down"};
    case Ending::kQuit:
    case Ending::kFatalError:
    case Ending::kInternalFault:
      break;
  }
  return {};
}

void* consoleEventHandle() { return eventHandle; }

bool waitUnlessEvent(void* handle, unsigned seen) {
  const HANDLE waits[] = {static_cast<HANDLE>(handle), eventHandle};
  for (;;) {
    // The handler counts before it sets the event: a count seen unchanged after the reset
    // means that any later event sets it again.
    if (signalCount() != seen) return false;
    ResetEvent(eventHandle);
    if (signalCount() != seen) return false;
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) return true;
  }
}

CancellableConsoleCall::CancellableConsoleCall() { consoleCallRunning.store(true); }

CancellableConsoleCall::~CancellableConsoleCall() { consoleCallRunning.store(false); }

}  // namespace kuwake::services
