// The process's current folder: where relative names are found and where the report and
// the default table are.
#pragma once

#include "services/text/file_name.h"

namespace kuwake::services {

// Makes folder the current folder. A folder that cannot be entered raises Failure with its
// name.
void enterFolder(const FileName& folder);

}  // namespace kuwake::services
