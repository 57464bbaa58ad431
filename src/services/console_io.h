// The console's system side: the process's standard input and output, which may be a
// terminal (a console window on Windows), a pipe or a file. Text both ways is CP932; each
// system's implementation converts it for its console. A signal or a console event during
// a read raises the matching Failure, or ends the key wait.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kuwake::services {

// Where a console's text goes: the standard output, or the standard error.
enum class ConsoleStream { kOutput, kErrors };

}  // namespace kuwake::services

namespace kuwake::services::console_io {

// Writes the text out; a console that is gone takes nothing, and no one is told.
void write(ConsoleStream stream, std::string_view cp932);
// One typed line as CP932, its line end dropped, at least maxBytes of it kept; nothing
// when the input has ended before the line began.
[[nodiscard]] std::optional<std::string> readLine(std::size_t maxBytes);
// Waits for one key, not echoed; the end of input counts as the key. shownFirst goes to
// stream once the key mode is set, so that a key typed as soon as it shows is not echoed
// either. False when a signal that came during the wait cut it short (one noted before the
// wait does not).
[[nodiscard]] bool readKey(ConsoleStream stream, std::string_view shownFirst);

}  // namespace kuwake::services::console_io
