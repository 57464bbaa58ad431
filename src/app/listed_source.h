// One name of a list of sources, from a list file or from the command line: converted
// when it names an existing file (not a folder), passed over otherwise.
#pragma once

#include <string_view>

#include "run/conversion_run.h"
#include "run/run_counters.h"
#include "services/text_file.h"

namespace kuwake::app {

// True when the file was converted; a name with "*" or "?" is error 55.
bool convertListedSource(run::ConversionRun& conversionRun, std::string_view sourceName,
                         services::OutputFile& report, run::RunCounters& counters);

}  // namespace kuwake::app
