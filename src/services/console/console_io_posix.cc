#include "services/console/console_io.h"

#include <unistd.h>

#include <cerrno>

#include "services/console/typed_line.h"
#include "services/failure.h"
#include "services/process/locale_codec.h"
#include "services/process/signal_wait_posix.h"
#include "services/process/signals.h"
#include "services/process/terminal_mode.h"

namespace kuwake::services::console_io {
namespace {

constexpr int kInputFd = 0;

int descriptorOf(ConsoleStream stream) { return stream == ConsoleStream::kErrors ? 2 : 1; }

}  // namespace

void appendConsoleText(std::string& out, std::string_view cp932) {
  appendTerminalText(out, cp932);
}

WriteResult writeSome(ConsoleStream stream, std::string_view bytes, std::size_t& wrote) noexcept {
  wrote = 0;
  const ssize_t n = ::write(descriptorOf(stream), bytes.data(), bytes.size());
  if (n > 0) {
    wrote = static_cast<std::size_t>(n);
    return WriteResult::kWrote;
  }
  return n < 0 && errno == EINTR ? WriteResult::kInterrupted : WriteResult::kGone;
}

std::optional<TypedText> readLine(std::size_t maxBytes) {
  const std::optional<std::string> raw = gatherLine(maxBytes, [](char& byte) {
    for (;;) {
      // Every signal noted so far ends a prompt, also one that came during the prompt's write.
      if (!waitForInput(kInputFd, 0)) checkSignals();
      const ssize_t got = ::read(kInputFd, &byte, 1);
      if (got >= 0) return got == 1;
      if (errno != EINTR) throw Failure::ended(Ending::kConsoleClosed);
      checkSignals();
    }
  });
  if (!raw) return std::nullopt;
  return fromTerminalText(*raw);
}

bool readKey(unsigned seen, const std::function<bool()>& showPrompt) {
  const KeyMode keyMode(kInputFd);
  if (!showPrompt()) return false;
  // An arrow or function key sends several bytes at once: one read takes them all.
  char key[64];
  for (;;) {
    if (!waitForInput(kInputFd, seen)) return false;
    const ssize_t got = ::read(kInputFd, key, keyMode.onTerminal() ? sizeof key : 1);
    if (got >= 0) return true;
    if (errno != EINTR) return true;  // an unreadable console counts as the key
  }
}

}  // namespace kuwake::services::console_io
