// The program's command-line arguments, as CP932 like every other text inside. POSIX gives
// them in the locale's codeset; Windows gives them whole only as UTF-16 (the C runtime's argv
// holds what the ANSI code page can, and garbles Japanese names elsewhere).
#pragma once

#include <vector>

#include "services/text/file_name.h"

namespace kuwake::services {

// The arguments after the program's name, from main's argc and argv, each with the forms
// of its two-form characters; one that CP932 cannot hold is not expressible. ASCII
// arguments need no conversion; others fail with 7 (or 27) when it cannot be set up.
// Requires setlocale(LC_ALL, "") first.
[[nodiscard]] std::vector<TypedText> commandArguments(int argc, char* argv[]);

}  // namespace kuwake::services
