#include "services/console/console_window.h"

#include <windows.h>

namespace kuwake::services {

unsigned consoleProcessCount() {
  // Room for two is enough to tell one from several; a larger count is still returned.
  DWORD processes[2];
  return static_cast<unsigned>(GetConsoleProcessList(processes, 2));
}

}  // namespace kuwake::services
