/*
 * Decodes CP932 to UTF-8 by way of UTF-16: decodeCp932 sizes the wide buffer, utf16FromCp932 fills
 * it, and the units it reports are then converted.
 */
#include <windows.h>

#include <string>

#include "services/text/cp932_unicode.h"
#include "services/text/cp932_unicode_win32.h"

namespace kuwake::services {

std::optional<std::size_t> utf16FromCp932(std::string_view cp932,
                                          std::span<wchar_t> out) noexcept {
  // MultiByteToWideChar fails on a length of zero, so empty text is answered here, as 0 units and
  // not as none.
  if (cp932.empty()) return 0;
  // Code page 932 itself, never the ANSI code page: the result must not depend on settings.
  const int length =
      MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, cp932.data(), static_cast<int>(cp932.size()),
                          out.data(), static_cast<int>(out.size()));
  if (length <= 0) return std::nullopt;
  return static_cast<std::size_t>(length);
}

std::optional<std::string> decodeCp932(std::string_view cp932) {
  if (cp932.empty()) return std::string();
  std::wstring wide(cp932.size(), L'\0');
  const std::optional<std::size_t> wideUnits = utf16FromCp932(cp932, wide);
  if (!wideUnits) return std::nullopt;
  const int wideLength = static_cast<int>(*wideUnits);
  // This call, without a buffer, only measures: the geta mark is two CP932 bytes and one unit, but
  // three bytes in UTF-8.
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, out.data(), length, nullptr, nullptr);
  return out;
}

}  // namespace kuwake::services
