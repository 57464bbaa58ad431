// What the command line answers without converting: the usage text of --help (Japanese
// with the English below it, English alone in the C locale), the version line, and the
// report of a wrong command line with the usage after it.
#pragma once

#include <string_view>

#include "services/console/console.h"

namespace kuwake::app {

void showHelp(services::Console& console);
// "kuwake X.Y.Z", the version CMake's project carries.
void showVersion(services::Console& console);
void showUsageError(services::Console& errors, std::string_view problem);

}  // namespace kuwake::app
