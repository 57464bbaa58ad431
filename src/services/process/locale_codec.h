// The boundary between the program's CP932 text and the user's locale, for the terminal
// and for file names. A Shift_JIS locale passes bytes through; the C locale is taken as
// UTF-8; any other codeset is converted with iconv. Requires setlocale(LC_ALL, "") first.
// On Windows only localeIsAscii, terminalShowsJapanese and prepareTerminalText exist: the
// console window, file names and the command line are UTF-16 there (wide_text.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/text/file_name.h"

namespace kuwake::services {

// Appends CP932 text for the terminal to out; bytes that cannot be converted show as "?".
// Never fails.
void appendTerminalText(std::string& out, std::string_view cp932);
// Whether the terminal shows the program's Japanese: false when the conversion to its
// codeset cannot be set up (a missing iconv module, no memory), so that what the program
// says must be said in ASCII to be read.
[[nodiscard]] bool terminalShowsJapanese();
// Sets up the conversion of what a conversion run shows, before it shows anything: error 7
// (or 27) when it cannot be, as the prompts and lines would not be read. Once set up, it
// stays for the process.
void prepareTerminalText();
// Typed text, an argument or a name the system gives, in CP932, with the form of each
// two-form character; ASCII needs no conversion. Not expressible when a character has no
// CP932 form that gives it back (é, 𠮷, ¥), or a byte is no character of the codeset.
// Error 7 (or 27) when the conversion cannot be set up.
[[nodiscard]] TypedText fromTerminalText(std::string_view typed);
// Whether the locale is the plain C/POSIX one (ASCII): texts for reading are then English.
[[nodiscard]] bool localeIsAscii();
// The name as the system spells it: in the locale's codeset, each two-form character in
// the name's own form. None when the name cannot be expressed there (or holds a NUL).
// Error 7 (or 27) when the conversion cannot be set up.
[[nodiscard]] std::optional<std::string> systemNameOf(const FileName& name);

}  // namespace kuwake::services
