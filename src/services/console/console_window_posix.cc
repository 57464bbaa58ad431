#include "services/console/console_window.h"

namespace kuwake::services {

unsigned consoleProcessCount() { return 0; }

}  // namespace kuwake::services
