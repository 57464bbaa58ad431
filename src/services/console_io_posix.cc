#include "services/console_io.h"

#include <unistd.h>

#include <cerrno>

#include "services/failure.h"
#include "services/locale_codec.h"
#include "services/signal_wait_posix.h"
#include "services/signals.h"
#include "services/terminal_mode.h"

namespace kuwake::services::console_io {
namespace {

constexpr int kInputFd = 0;

int descriptorOf(ConsoleStream stream) { return stream == ConsoleStream::kErrors ? 2 : 1; }

}  // namespace

void write(ConsoleStream stream, std::string_view cp932) {
  const std::string text = toTerminalText(cp932);
  std::string_view left = text;
  while (!left.empty()) {
    const ssize_t wrote = ::write(descriptorOf(stream), left.data(), left.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;  // the console is gone: there is no one left to tell
    left.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

std::optional<std::string> readLine(std::size_t maxBytes) {
  // What is kept of a typed line before conversion; the rest of a longer one is read and
  // dropped.
  const std::size_t maxRawBytes = 4 * maxBytes;
  std::string raw;
  bool gotAny = false;
  for (;;) {
    char byte = 0;
    if (!waitForInput(kInputFd)) checkSignals();
    const ssize_t got = ::read(kInputFd, &byte, 1);
    if (got < 0) {
      if (errno != EINTR) throw Failure::ended(Ending::kConsoleClosed);
      checkSignals();
      continue;
    }
    if (got == 0) {
      if (!gotAny) return std::nullopt;
      break;
    }
    gotAny = true;
    if (byte == '\n') break;
    if (raw.size() < maxRawBytes) raw.push_back(byte);
  }
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  return fromTerminalText(raw);
}

bool readKey(ConsoleStream stream, std::string_view shownFirst) {
  const KeyMode keyMode(kInputFd);
  if (!shownFirst.empty()) write(stream, shownFirst);
  // An arrow or function key sends several bytes at once: one read takes them all.
  char key[64];
  for (;;) {
    // A signal already noted is the one being reported: only a new one ends this wait.
    if (!pendingEnding() && !waitForInput(kInputFd)) return false;
    const ssize_t got = ::read(kInputFd, key, keyMode.onTerminal() ? sizeof key : 1);
    if (got >= 0) return true;
    if (errno != EINTR) return true;  // an unreadable console counts as the key
    if (pendingEnding()) return false;
  }
}

}  // namespace kuwake::services::console_io
