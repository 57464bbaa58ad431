#include "services/console.h"

#include <optional>
#include <utility>

#include "services/byte_text.h"
#include "services/clock.h"
#include "services/console_io.h"
#include "services/console_item.h"
#include "services/error_report.h"
#include "services/failure.h"
#include "services/signals.h"

namespace kuwake::services {
namespace {

constexpr std::size_t kMaxTypedBytes = 255;
constexpr std::int64_t kProgressFlushNanoseconds = 50'000'000;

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

Console::~Console() { flush(); }

void Console::print(std::string_view text) { pending_ += text; }

void Console::printLine(std::string_view text) {
  print(text);
  pending_ += '\n';  // the terminal adds the carriage return
}

void Console::flush() {
  if (!pending_.empty()) console_io::write(stream_, pending_);
  pending_.clear();
  lastFlushNanoseconds_ = steadyNanoseconds();
}

void Console::printProgress(std::string_view text) {
  print(text);
  if (steadyNanoseconds() - lastFlushNanoseconds_ >= kProgressFlushNanoseconds) flush();
}

std::string Console::readConsoleLine(std::string_view prompt) {
  print(prompt);
  flush();
  std::optional<std::string> line = console_io::readLine(kMaxTypedBytes);
  if (!line) throw Failure::ended(Ending::kConsoleClosed);
  return cutAtCharacter(std::move(*line), kMaxTypedBytes);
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
  // What is pending shows once the key mode is set: a key typed as soon as the prompt
  // shows is not echoed.
  const std::string shown = std::exchange(pending_, {});
  lastFlushNanoseconds_ = steadyNanoseconds();
  return console_io::readKey(stream_, shown);
}

void Console::waitKey() {
  checkSignals();
  if (!readKey()) checkSignals();
}

void Console::waitKeyToEnd() { (void)readKey(); }

}  // namespace kuwake::services
