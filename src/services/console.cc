#include "services/console.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>

#include "services/byte_text.h"
#include "services/console_item.h"
#include "services/error_report.h"
#include "services/failure.h"
#include "services/locale_codec.h"
#include "services/signals.h"
#include "services/terminal_mode.h"

namespace kuwake::services {
namespace {

constexpr std::size_t kMaxTypedBytes = 255;
constexpr std::int64_t kProgressFlushNanoseconds = 50'000'000;
// What is kept of a typed line before conversion; the rest of a longer one is read and dropped.
constexpr std::size_t kMaxRawBytes = 4 * kMaxTypedBytes;

std::int64_t monotonicNanoseconds() {
  struct timespec now {};
  // The coarse clock is read without asking the hardware, and a few milliseconds of
  // resolution are plenty for spacing out progress writes.
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::string cutAtCharacter(std::string text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + characterLength(text, end);
    if (next > limit) break;
    end = next;
  }
  text.resize(end);
  return text;
}

}  // namespace

Console::Console(int inputFd, int outputFd) : inputFd_(inputFd), outputFd_(outputFd) {}

Console::~Console() { writeOnTheWayOut(); }

void Console::writeOnTheWayOut() noexcept {
  // After a write a signal cut short the screen is blocked, and a signal that ends the
  // program at once may have come while it is: nothing more is tried then.
  const std::optional<Ending> ending = pendingEnding();
  if (!cut_ && (!ending || *ending == Ending::kInterrupted)) (void)writePending();
}

void Console::print(std::string_view text) { pending_ += toTerminalText(text); }

void Console::printLine(std::string_view text) {
  print(text);
  pending_ += '\n';  // the terminal adds the carriage return
}

bool Console::writePending() noexcept { return writePendingUnless(signalCount()); }

bool Console::writePendingUnless(unsigned seen) noexcept {
  std::size_t done = 0;
  cut_ = false;
  // A screen nobody reads blocks the write: a signal must still end the program, one that
  // came just before a write as well as one that cut it short, after some bytes or none.
  // What is left stays for a report.
  while (done < pending_.size() && !(cut_ = signalCount() != seen)) {
    const ssize_t wrote = ::write(outputFd_, pending_.data() + done, pending_.size() - done);
    if (wrote == 0 || (wrote < 0 && errno != EINTR)) {
      done = pending_.size();  // the console is gone: there is no one left to tell
      break;
    }
    if (wrote > 0) done += static_cast<std::size_t>(wrote);
  }
  pending_.erase(0, done);
  lastFlushNanoseconds_ = monotonicNanoseconds();
  return !cut_;
}

void Console::flush() {
  // Every signal noted so far ends the program here, also one that came just before.
  if (!writePendingUnless(0)) checkSignals();
}

void Console::printProgress(std::string_view text) {
  print(text);
  if (monotonicNanoseconds() - lastFlushNanoseconds_ >= kProgressFlushNanoseconds) flush();
}

std::string Console::readConsoleLine(std::string_view prompt) {
  print(prompt);
  flush();
  std::string raw;
  bool gotAny = false;
  for (;;) {
    char byte = 0;
    // Every signal noted so far ends a prompt, also one that came during the prompt's write.
    if (!waitForInput(inputFd_, 0)) checkSignals();
    const ssize_t got = ::read(inputFd_, &byte, 1);
    if (got < 0) {
      if (errno != EINTR) throw Failure::ended(Ending::kConsoleClosed);
      checkSignals();
      continue;
    }
    if (got == 0) {
      if (!gotAny) throw Failure::ended(Ending::kConsoleClosed);
      break;
    }
    gotAny = true;
    if (byte == '\n') break;
    if (raw.size() < kMaxRawBytes) raw.push_back(byte);
  }
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  return cutAtCharacter(fromTerminalText(raw), kMaxTypedBytes);
}

std::string Console::readConsoleItem(std::string_view prompt) {
  for (;;) {
    if (std::optional<std::string> item = parseConsoleItem(readConsoleLine(prompt))) {
      return std::move(*item);
    }
    printLine(inputAgainMessage());
  }
}

bool Console::readKey() {
  // A signal already noted is the one being reported: only a new one ends this wait.
  const unsigned seen = signalCount();
  // The mode first, then the prompt: a key typed as soon as the prompt shows is not echoed.
  const KeyMode keyMode(inputFd_);
  if (!writePendingUnless(seen)) return false;
  // An arrow or function key sends several bytes at once: one read takes them all.
  char key[64];
  for (;;) {
    if (!waitForInput(inputFd_, seen)) return false;
    const ssize_t got = ::read(inputFd_, key, keyMode.onTerminal() ? sizeof key : 1);
    if (got >= 0) return true;
    if (errno != EINTR) return true;  // an unreadable console counts as the key
  }
}

void Console::waitKey() {
  checkSignals();
  if (!readKey()) checkSignals();
}

void Console::waitKeyToEnd() { (void)readKey(); }

}  // namespace kuwake::services
