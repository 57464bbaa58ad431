#include "services/process/signals.h"

#include <poll.h>
#include <signal.h>

#include "services/process/signal_wait_posix.h"
#include "services/process/terminal_mode.h"

namespace kuwake::services {
namespace {

constexpr int kHandledSignals[] = {SIGINT, SIGHUP, SIGQUIT, SIGTERM};

volatile sig_atomic_t receivedSignal = 0;
volatile sig_atomic_t receivedCount = 0;

void onSignal(int signalNumber) {
  // The latest signal counts: a SIGTERM during the key wait of a stop message ends as SIGTERM.
  receivedSignal = signalNumber;
  receivedCount = receivedCount + 1;
  restoreTerminalMode();
}

// A program without its signal handling would lose records at a Ctrl+C: it does not start.
void handleSignal(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read returns and the note is seen at once
  if (sigaction(signalNumber, &action, nullptr) != 0) throw Failure::internalFault();
}

}  // namespace

void installSignalHandlers() {
  for (int signalNumber : kHandledSignals) handleSignal(signalNumber, onSignal);
  // A file-size limit then fails the write (EFBIG), reported as disk full, and a console
  // pipe closed by its reader fails the write instead of killing the program before its
  // files are closed.
  handleSignal(SIGXFSZ, SIG_IGN);
  handleSignal(SIGPIPE, SIG_IGN);
}

std::optional<Ending> pendingEnding() {
  switch (receivedSignal) {
    case SIGINT:
      return Ending::kInterrupted;
    case SIGHUP:
      return Ending::kConsoleClosed;
    case SIGQUIT:
      return Ending::kQuit;
    case SIGTERM:
      return Ending::kTerminated;
    default:
      return std::nullopt;
  }
}

void checkSignals() {
  if (receivedSignal == 0) return;  // the answer nearly every time: asked once per record
  if (const std::optional<Ending> ending = pendingEnding()) throw Failure::ended(*ending);
}

unsigned signalCount() { return static_cast<unsigned>(receivedCount); }

EndingCause endingCause(Ending ending) {
  switch (ending) {
    case Ending::kConsoleClosed:
      return {"端末が閉じられた、または入力が終わった", "the terminal was closed, or the input ended"};
    case Ending::kInterrupted:
      return {"Ctrl+C で中断した", "interrupted by Ctrl+C"};
    case Ending::kQuit:
      return {"Ctrl+\\（SIGQUIT）で終了した", "ended by Ctrl+\\ (SIGQUIT)"};
    case Ending::kTerminated:
      return {"SIGTERM で終了した", "ended by SIGTERM"};
    case Ending::kFatalError:
    case Ending::kInternalFault:
      break;
  }
  return {};
}

bool waitForInput(int fd, unsigned seen) {
  sigset_t handled;
  sigset_t previous;
  sigemptyset(&handled);
  for (int signalNumber : kHandledSignals) sigaddset(&handled, signalNumber);
  sigprocmask(SIG_BLOCK, &handled, &previous);
  // With the signals held back, a signal has either come already (the note shows it) or
  // comes while ppoll waits, which unblocks them and then returns.
  pollfd input{fd, POLLIN, 0};
  const bool ready = signalCount() == seen && ::ppoll(&input, 1, nullptr, &previous) > 0;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return ready;
}

}  // namespace kuwake::services
