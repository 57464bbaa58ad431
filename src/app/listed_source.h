// One name of a list of sources, from a list file or from the command line: converted
// when it names an existing file (not a folder) that is not UTF-16, passed over otherwise.
#pragma once

#include <string_view>

#include "app/conversion_session.h"

namespace kuwake::app {

enum class ListedOutcome { kConverted, kMissing, kRefused };

// A name with "*" or "?" is error 55; a UTF-16 file is refused as the run says.
ListedOutcome convertListedSource(ReportedRun& reportedRun, std::string_view sourceName);

}  // namespace kuwake::app
