// The conversion for scripts: the sources named on the command line are converted as list
// mode converts the files of a list (the same outputs, report and console lines), with no
// prompt and no key wait. Missing sources, and names that CP932 cannot hold, are reported
// on the error console.
#pragma once

#include "app/command_line.h"
#include "app/exit_status.h"
#include "services/console/console.h"

namespace kuwake::app {

// REQUIRES: commandLine.action is kBatch. kSourcesMissing when a name named no file (or a
// folder) or could not be held; failures leave as services::Failure.
[[nodiscard]] ExitStatus runBatchConversion(services::Console& console,
                                            services::Console& errors,
                                            const CommandLine& commandLine);

}  // namespace kuwake::app
