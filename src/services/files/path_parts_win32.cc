/*
 * Settles at link time that the system's paths follow Windows rules.
 */
#include "services/files/path_parts.h"

namespace kuwake::services {

PathRules systemPathRules() { return PathRules::kWindows; }

}  // namespace kuwake::services
