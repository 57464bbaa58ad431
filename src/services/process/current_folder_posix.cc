/*
 * Changes the working directory by the folder's name in the system's spelling; a failure carries
 * the CP932 name instead.
 */
#include "services/process/current_folder.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "services/failure.h"
#include "services/os_error.h"
#include "services/process/locale_codec.h"

namespace kuwake::services {

void enterFolder(const FileName& folder) {
  const std::optional<std::string> systemName = systemNameOf(folder);
  // Without a system spelling, as when the name holds a NUL, chdir is not tried.
  if (!systemName) throw Failure::fatal(error::kBadFileName, folder.bytes());
  if (chdir(systemName->c_str()) != 0) throw Failure::fatal(errorCodeFor(errno), folder.bytes());
}

}  // namespace kuwake::services
