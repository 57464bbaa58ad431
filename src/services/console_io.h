// The console's system side: the process's standard input and output, which may be a
// terminal (a console window on Windows), a pipe or a file. Text both ways is CP932; each
// system's implementation converts it for its console. A signal or a console event during
// a read raises the matching Failure, or ends the key wait.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kuwake::services::console_io {

// Writes the text out; a console that is gone takes nothing, and no one is told.
void write(std::string_view cp932);
// One typed line as CP932, its line end dropped, at least maxBytes of it kept; nothing
// when the input has ended before the line began.
[[nodiscard]] std::optional<std::string> readLine(std::size_t maxBytes);
// Waits for one key, not echoed; the end of input counts as the key. False when a signal
// that came during the wait cut it short (one noted before the wait does not).
[[nodiscard]] bool readKey();

}  // namespace kuwake::services::console_io
