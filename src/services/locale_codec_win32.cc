#include "services/locale_codec.h"

#include <windows.h>

#include "services/wide_text.h"

namespace kuwake::services {

// Text the system hands over in its ANSI code page (the command line's arguments).
std::string fromTerminalText(std::string_view typed) {
  if (typed.empty() || GetACP() == 932) return std::string(typed);
  const int size = static_cast<int>(typed.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, typed.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, typed.data(), size, wide.data(), length);
  return cp932FromTyped(wide);
}

// The console window shows Japanese under every code page.
bool localeIsAscii() { return false; }

}  // namespace kuwake::services
