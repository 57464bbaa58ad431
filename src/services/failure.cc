#include "services/failure.h"

namespace kuwake::services {

Failure::Failure(Ending ending, int code, std::string_view fileName)
    : ending_(ending), code_(code), fileName_(fileName), location_(currentLocation()) {}

Failure Failure::fatal(int code, std::string_view fileName) {
  return Failure(Ending::kFatalError, code, fileName);
}

Failure Failure::ended(Ending ending) { return Failure(ending, 0, {}); }

Failure Failure::internalFault() { return Failure(Ending::kInternalFault, 0, {}); }

}  // namespace kuwake::services
