// A batch that Explorer starts: files dropped onto kuwake.exe or sent to it through a 送る
// shortcut. Its console window is its own and closes the moment it ends, and Explorer
// starts it in a folder of its own choosing. So it works in the folder of its first
// source (the table there, the report there) and ends with the key prompt, whatever the
// outcome. From cmd or PowerShell, which share their window, nothing changes.
#pragma once

#include <optional>

#include "app/command_line.h"
#include "app/exit_status.h"
#include "services/console/console.h"
#include "services/files/path_parts.h"

namespace kuwake::app {

struct OwnConsoleBatch {
  // The folder to work in: that of the first source, when every name of the command line
  // is a full path (as a drop and 送る give them), so that moving there changes no name's
  // meaning; otherwise empty, and the current folder stays.
  services::FileName workFolder;
};

// Whether a run is such a batch: consoleProcesses is how many processes use its console
// window (services::consoleProcessCount), rules those of the system's paths.
[[nodiscard]] std::optional<OwnConsoleBatch> ownConsoleBatch(unsigned consoleProcesses,
                                                             const CommandLine& commandLine,
                                                             services::PathRules rules);

// Runs such a batch in its work folder, then shows the key prompt and waits. Failures
// leave as services::Failure; their report waits for its key too.
[[nodiscard]] ExitStatus runOwnConsoleBatch(services::Console& console,
                                            services::Console& errors,
                                            const CommandLine& commandLine,
                                            const OwnConsoleBatch& batch);

}  // namespace kuwake::app
