#include "services/files/wildcard_names.h"

namespace kuwake::services {

ArgumentNames namesOfArgument(std::string_view argument) {
  return {{std::string(argument)}, {}};
}

}  // namespace kuwake::services
