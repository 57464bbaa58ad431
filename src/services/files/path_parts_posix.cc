/*
 * Settles at link time that the system's paths follow POSIX rules.
 */
#include "services/files/path_parts.h"

namespace kuwake::services {

PathRules systemPathRules() { return PathRules::kPosix; }

}  // namespace kuwake::services
