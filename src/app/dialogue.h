// The main sequence: the tables are set up with nothing shown, the mode prompt, the report
// file, one conversion run for the file named in mode 1 or for every existing file of a
// list in mode 9, the closing lines and a key. Failures leave it as services::Failure.
#pragma once

#include "app/exit_status.h"
#include "services/console/console.h"

namespace kuwake::app {

[[nodiscard]] ExitStatus runDialogue(services::Console& console);

}  // namespace kuwake::app
