#include "services/process/locale_codec.h"

namespace kuwake::services {

// The console window shows Japanese under every code page, with nothing to set up.
bool localeIsAscii() { return false; }
bool terminalShowsJapanese() { return true; }
void prepareTerminalText() {}

}  // namespace kuwake::services
