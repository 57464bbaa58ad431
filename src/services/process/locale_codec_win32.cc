#include "services/process/locale_codec.h"

namespace kuwake::services {

// The console window shows Japanese under every code page.
bool localeIsAscii() { return false; }

}  // namespace kuwake::services
