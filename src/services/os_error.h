// The one place where an operating-system error number becomes an error code.
#pragma once

namespace kuwake::services {

[[nodiscard]] int errorCodeFor(int errnoValue);

}  // namespace kuwake::services
