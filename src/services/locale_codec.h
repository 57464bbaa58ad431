// The boundary between the program's CP932 text and the user's locale, for the terminal
// and for file names. A Shift_JIS locale passes bytes through; the C locale is taken as
// UTF-8; any other codeset is converted with iconv. Requires setlocale(LC_ALL, "") first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kuwake::services {

// CP932 text for the terminal; bytes that cannot be converted show as "?".
[[nodiscard]] std::string toTerminalText(std::string_view cp932);
// Typed text as CP932; a character that CP932 cannot hold becomes the geta mark.
[[nodiscard]] std::string fromTerminalText(std::string_view typed);
// Whether the locale is the plain C/POSIX one (ASCII): texts for reading are then English.
[[nodiscard]] bool localeIsAscii();
// A CP932 file name as the system names it, or nothing when it cannot be converted.
[[nodiscard]] std::optional<std::string> toSystemName(std::string_view cp932);

}  // namespace kuwake::services
