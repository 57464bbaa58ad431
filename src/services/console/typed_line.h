// A typed line gathered from the bytes of the standard input, the same on every system:
// read up to its "\n", the line end dropped, a long line cut. Each system's console_io
// reads the bytes (a terminal, a pipe or a file) and sees the signals.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kuwake::services::console_io {

// How much of a typed line is kept before it becomes CP932, for a line of maxBytes CP932
// bytes at most: the rest of a longer line is read and dropped.
[[nodiscard]] constexpr std::size_t rawUnitsKept(std::size_t maxBytes) { return 4 * maxBytes; }

// The bytes that nextByte gives (false at the end of input) up to the first "\n", without
// it and a "\r" before it, at most rawUnitsKept(maxBytes) of them; a last line without
// "\n" counts. None when the input ended before the line began.
[[nodiscard]] std::optional<std::string> gatherLine(std::size_t maxBytes,
                                                    const std::function<bool(char&)>& nextByte);

}  // namespace kuwake::services::console_io
