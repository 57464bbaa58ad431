#include "services/process/current_folder.h"

#include <windows.h>

#include <optional>
#include <string>

#include "services/failure.h"
#include "services/os_error.h"
#include "services/process/wide_text.h"

namespace kuwake::services {

void enterFolder(std::string_view folder) {
  const std::optional<std::wstring> wide = wideFromCp932(folder);
  if (!wide || wide->empty()) throw Failure::fatal(error::kBadFileName, folder);
  if (!SetCurrentDirectoryW(wide->c_str())) {
    throw Failure::fatal(errorCodeFor(static_cast<int>(GetLastError())), folder);
  }
}

}  // namespace kuwake::services
