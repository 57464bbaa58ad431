/*
 * Changes the process's current directory by the UTF-16 form of the folder's name; a failure
 * carries the CP932 name.
 */
#include "services/process/current_folder.h"

#include <windows.h>

#include <optional>
#include <string>

#include "services/failure.h"
#include "services/os_error.h"
#include "services/process/wide_text.h"

namespace kuwake::services {

void enterFolder(const FileName& folder) {
  const std::optional<std::wstring> wide = wideFromName(folder);
  // An empty name gets kBadFileName here, so its error code does not depend on what the system
  // call would report.
  if (!wide || wide->empty()) throw Failure::fatal(error::kBadFileName, folder.bytes());
  if (!SetCurrentDirectoryW(wide->c_str())) {
    throw Failure::fatal(errorCodeFor(static_cast<int>(GetLastError())), folder.bytes());
  }
}

}  // namespace kuwake::services
