// The one place where an operating-system error number becomes an error code: errno on
// POSIX, GetLastError's number on Windows, each system's table in its own file.
#pragma once

namespace kuwake::services {

[[nodiscard]] int errorCodeFor(int systemError);

}  // namespace kuwake::services
