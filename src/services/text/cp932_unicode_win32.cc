#include <windows.h>

#include <string>

#include "services/text/cp932_unicode.h"

namespace kuwake::services {

std::optional<std::string> decodeCp932(std::string_view cp932) {
  if (cp932.empty()) return std::string();
  // Code page 932 itself, never the ANSI code page: the tables must not depend on settings.
  const int size = static_cast<int>(cp932.size());
  const int wideLength =
      MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, cp932.data(), size, nullptr, 0);
  if (wideLength <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, cp932.data(), size, wide.data(), wideLength);
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, out.data(), length, nullptr, nullptr);
  return out;
}

}  // namespace kuwake::services
