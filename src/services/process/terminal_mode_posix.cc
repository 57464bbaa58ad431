#include "services/process/terminal_mode.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace kuwake::services {
namespace {

// The signal handlers must reach the saved mode, so it lives here and nowhere else.
struct termios savedMode;
int savedFd = -1;
volatile sig_atomic_t modeChanged = 0;

}  // namespace

KeyMode::KeyMode(int fd) : fd_(fd) {
  if (!::isatty(fd_) || ::tcgetattr(fd_, &savedMode) != 0) return;
  struct termios keyMode = savedMode;
  keyMode.c_lflag &= ~static_cast<tcflag_t>(ICANON);  // a key counts without Enter
  keyMode.c_lflag &= ~static_cast<tcflag_t>(ECHO);    // the key is not shown
  keyMode.c_cc[VMIN] = 1;                              // wait for at least one byte
  keyMode.c_cc[VTIME] = 0;                             // and for as long as it takes
  savedFd = fd_;
  modeChanged = 1;
  if (::tcsetattr(fd_, TCSANOW, &keyMode) == 0) active_ = true;
}

KeyMode::~KeyMode() { restoreTerminalMode(); }

void restoreTerminalMode() {
  if (modeChanged == 0) return;
  ::tcsetattr(savedFd, TCSANOW, &savedMode);
  modeChanged = 0;
}

}  // namespace kuwake::services
