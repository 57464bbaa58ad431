/*
 * Takes the argument as one literal name, even with "*" or "?" in it.
 */
#include "services/files/wildcard_names.h"

namespace kuwake::services {

ArgumentNames namesOfArgument(const FileName& argument) { return {{argument}, {}}; }

}  // namespace kuwake::services
