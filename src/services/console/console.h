// The text console: CP932 text out to the terminal (or a pipe), typed lines and single keys
// in, on the process's standard input and its standard output or error (console_io.h).
// Output is buffered and flushed before every read and whenever flush() is called.
// A signal during a read raises the matching Failure; the end of input at a prompt means
// the console is gone (Ending::kConsoleClosed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/console/console_io.h"
#include "services/text/file_name.h"

namespace kuwake::services {

class Console {
 public:
  explicit Console(ConsoleStream stream = ConsoleStream::kOutput) : stream_(stream) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console();

  void print(std::string_view text);
  // Text already in the console's own form, such as the name of an installed file
  // (InstalledFile::shownName), which CP932 may not be able to hold.
  void printShown(std::string_view shown);
  // The text, then a line end.
  void printLine(std::string_view text);
  // A signal that cuts a blocked write short raises its Failure.
  void flush();
  // As flush, but never throwing, for the way out while a failure is reported. Nothing is
  // written once a signal cut a write short or ended the program at once: the screen may be
  // blocked for good.
  void writeOnTheWayOut() noexcept;
  // Progress output: shown as it happens, but written at most every few hundredths of a
  // second, so that a dot every few records costs no system call each.
  void printProgress(std::string_view text);

  // Shows prompt unchanged, reads one typed line: at most 255 bytes, cut at a character.
  // A character CP932 cannot hold is the geta mark there.
  [[nodiscard]] std::string readConsoleLine(std::string_view prompt);
  // As readConsoleLine, a file name with the forms of its two-form characters as typed.
  // One with a character CP932 cannot hold is error 55: it would name another file.
  [[nodiscard]] FileName readConsoleName(std::string_view prompt);
  // As readConsoleLine, taken as one item; a line holding no single item brings the
  // input-again message and the prompt again.
  [[nodiscard]] std::string readConsoleItem(std::string_view prompt);
  // Waits for one key, not echoed; the end of input counts as a key. A signal raises
  // its Failure.
  void waitKey();
  // The key wait of a report the program ends after: a signal ends the wait too.
  void waitKeyToEnd();

 private:
  [[nodiscard]] TypedText readTypedLine(std::string_view prompt);
  // False when a signal cut the wait short.
  [[nodiscard]] bool readKey();
  // Writes what is pending, never throwing; false when a signal cut a blocked write short
  // (the rest stays pending).
  [[nodiscard]] bool writePending() noexcept;
  // As writePending, cut short by any signal after the seen-th.
  [[nodiscard]] bool writePendingUnless(unsigned seen) noexcept;

  ConsoleStream stream_;
  std::string pending_;  // console text not yet written
  bool cut_ = false;     // whether a signal cut the last write short
  std::int64_t lastFlushNanoseconds_ = 0;
};

}  // namespace kuwake::services
