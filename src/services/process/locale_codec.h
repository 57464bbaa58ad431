// The boundary between the program's CP932 text and the user's locale, for the terminal
// and for file names. A Shift_JIS locale passes bytes through; the C locale is taken as
// UTF-8; any other codeset is converted with iconv. Requires setlocale(LC_ALL, "") first.
// On Windows only localeIsAscii exists: the console window, file names and the command line
// are UTF-16 there (wide_text.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kuwake::services {

// CP932 text for the terminal; bytes that cannot be converted show as "?".
// Typed text and file names raise error 7 when memory is too short to convert them.
[[nodiscard]] std::string toTerminalText(std::string_view cp932);
// Typed text as CP932; a character that CP932 cannot hold becomes the geta mark.
[[nodiscard]] std::string fromTerminalText(std::string_view typed);
// A name the system gave, as CP932 for the texts that name it, converted as typed text is
// but leaving the forms of the names typed as they were.
[[nodiscard]] std::string cp932OfSystemName(std::string_view systemName);
// Whether the locale is the plain C/POSIX one (ASCII): texts for reading are then English.
[[nodiscard]] bool localeIsAscii();
// A CP932 file name as the system names it, or nothing when it cannot be converted. A few
// characters have two forms on the system (〜 and ～); each goes in the form last typed or
// last found, so that outputs carry the characters of their source's name.
[[nodiscard]] std::optional<std::string> toSystemName(std::string_view cp932);
// Switches the characters of cp932 that have two forms to their other one, for a name that
// missed; false when it holds none.
bool switchCharacterForms(std::string_view cp932);

}  // namespace kuwake::services
