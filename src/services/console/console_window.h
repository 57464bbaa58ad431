// The console window the program writes to, as Windows shares it between processes. A
// program Explorer starts (a double-click, files dropped onto it, a 送る shortcut) has one
// of its own, which closes the moment the program ends; one started from cmd or
// PowerShell shares theirs.
#pragma once

namespace kuwake::services {

// How many processes use this program's console window, itself included: 1 when the window
// is its own; 0 when there is no console window (standard streams on pipes or files), and
// always on POSIX, where a terminal outlives the programs it runs.
[[nodiscard]] unsigned consoleProcessCount();

}  // namespace kuwake::services
