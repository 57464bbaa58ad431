// The program's command-line arguments, as CP932 like every other text inside. POSIX gives
// them in the locale's codeset; Windows gives them whole only as UTF-16 (the C runtime's argv
// holds what the ANSI code page can, and garbles Japanese names elsewhere).
#pragma once

#include <string>
#include <vector>

namespace kuwake::services {

// The arguments after the program's name, from main's argc and argv. Requires
// setlocale(LC_ALL, "") first.
[[nodiscard]] std::vector<std::string> commandArguments(int argc, char* argv[]);

}  // namespace kuwake::services
