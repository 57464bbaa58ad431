// One name of a list of sources, from a list file or from the command line: converted
// when it names an existing file (not a folder) that is not UTF-16, passed over otherwise.
// The file is converted under the name's spelling that found it.
#pragma once

#include "app/conversion_session.h"
#include "services/text/file_name.h"

namespace kuwake::app {

enum class ListedOutcome { kConverted, kMissing, kRefused };

// A name with "*" or "?" is error 55; a UTF-16 file is refused as the run says.
ListedOutcome convertListedSource(ReportedRun& reportedRun, const services::FileName& sourceName);

}  // namespace kuwake::app
