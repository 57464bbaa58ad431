#include "services/files/file_name_part.h"

namespace kuwake::services {

PathRules systemPathRules() { return PathRules::kWindows; }

}  // namespace kuwake::services
