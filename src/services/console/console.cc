#include "services/console/console.h"

#include <optional>

#include "services/console/console_io.h"
#include "services/console/console_item.h"
#include "services/failure.h"
#include "services/process/clock.h"
#include "services/process/signals.h"
#include "services/text/byte_text.h"

namespace kuwake::services {
namespace {

constexpr std::size_t kMaxTypedBytes = 255;
constexpr std::int64_t kProgressFlushNanoseconds = 50'000'000;

// The bytes of text's whole characters that fit in limit.
std::size_t cutAtCharacter(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + characterLength(text, end);
    if (next > limit) break;
    end = next;
  }
  return end;
}

}  // namespace

Console::~Console() { writeOnTheWayOut(); }

void Console::writeOnTheWayOut() noexcept {
  // After a write a signal cut short the screen is blocked, and a signal that ends the
  // program at once may have come while it is: nothing more is tried then.
  const std::optional<Ending> ending = pendingEnding();
  if (!cut_ && (!ending || *ending == Ending::kInterrupted)) (void)writePending();
}

void Console::print(std::string_view text) {
  // ASCII (each progress dot) is written as it is in every console form.
  if (isAscii(text)) {
    pending_ += text;
  } else {
    console_io::appendConsoleText(pending_, text);
  }
}

void Console::printShown(std::string_view shown) { pending_ += shown; }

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
    std::size_t wrote = 0;
    const console_io::WriteResult result =
        console_io::writeSome(stream_, std::string_view(pending_).substr(done), wrote);
    if (result == console_io::WriteResult::kGone) {
      done = pending_.size();  // the console is gone: there is no one left to tell
      break;
    }
    done += wrote;
  }
  pending_.erase(0, done);
  lastFlushNanoseconds_ = steadyNanoseconds();
  return !cut_;
}

void Console::flush() {
  // Every signal noted so far ends the program here, also one that came just before.
  if (!writePendingUnless(0)) checkSignals();
}

void Console::printProgress(std::string_view text) {
  print(text);
  if (steadyNanoseconds() - lastFlushNanoseconds_ >= kProgressFlushNanoseconds) flush();
}

TypedText Console::readTypedLine(std::string_view prompt) {
  print(prompt);
  flush();
  std::optional<TypedText> line = console_io::readLine(kMaxTypedBytes);
  if (!line) throw Failure::ended(Ending::kConsoleClosed);
  line->text = line->text.part(0, cutAtCharacter(line->text.bytes(), kMaxTypedBytes));
  return std::move(*line);
}

std::string Console::readConsoleLine(std::string_view prompt) {
  return readTypedLine(prompt).text.bytes();
}

FileName Console::readConsoleName(std::string_view prompt) { return readTypedLine(prompt).name(); }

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
  return console_io::readKey(seen, [&] { return writePendingUnless(seen); });
}

void Console::waitKey() {
  checkSignals();
  if (!readKey()) checkSignals();
}

void Console::waitKeyToEnd() { (void)readKey(); }

}  // namespace kuwake::services
