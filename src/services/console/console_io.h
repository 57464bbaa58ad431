// The console's system side: the process's standard input and output (or error), which may
// be a terminal (a console window on Windows), a pipe or a file. Text both ways is CP932 at
// this interface; each system's implementation converts it for its console. A signal or a
// console event during a read raises the matching Failure, or ends the key wait.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/text/file_name.h"

namespace kuwake::services {

// Where a console's text goes: the standard output, or the standard error.
enum class ConsoleStream { kOutput, kErrors };

}  // namespace kuwake::services

namespace kuwake::services::console_io {

// Appends CP932 text to out in the form writeSome takes: the locale's codeset on POSIX;
// CP932 itself on Windows, where a console window gets its UTF-16 at the write. ASCII
// stays as it is in both.
void appendConsoleText(std::string& out, std::string_view cp932);

enum class WriteResult {
  kWrote,        // wrote says how many bytes went out
  kInterrupted,  // a signal or console event cut a blocked write short; nothing went out
  kGone,         // the console takes nothing any more
};
// Writes some of bytes, the console's form of a text.
[[nodiscard]] WriteResult writeSome(ConsoleStream stream, std::string_view bytes,
                                    std::size_t& wrote) noexcept;

// One typed line as CP932, its line end dropped, at least maxBytes of it kept; nothing
// when the input has ended before the line began. Every signal noted so far ends it.
[[nodiscard]] std::optional<TypedText> readLine(std::size_t maxBytes);

// Sets the key mode (no echo, a key without Enter), calls showPrompt, and waits for one key
// there; the end of input counts as the key. False when showPrompt is, or when a signal
// after the seen-th came during the wait.
[[nodiscard]] bool readKey(unsigned seen, const std::function<bool()>& showPrompt);

}  // namespace kuwake::services::console_io
