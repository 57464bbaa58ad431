// The one place where an operating-system error number becomes an error code: errno on
// POSIX, GetLastError's number on Windows, each system's table in its own file.
#pragma once

namespace kuwake::services {

[[nodiscard]] int errorCodeFor(int systemError);

// POSIX: the code for a text conversion that iconv_open could not set up. EINVAL says that
// the system has no such conversion (a missing module): 27, not a bad name.
[[nodiscard]] int conversionErrorCodeFor(int systemError);

}  // namespace kuwake::services
