#include "services/process/wide_text.h"

#include <windows.h>

#include "services/text/byte_text.h"

namespace kuwake::services {
namespace {

constexpr UINT kCodePage = 932;
constexpr std::string_view kGetaMark = "\x81\xAC";  // 〓

// The whole of cp932 in UTF-16, or nothing when a byte sequence is not CP932.
std::optional<std::wstring> strictWide(std::string_view cp932) {
  if (cp932.empty()) return std::wstring();
  const int size = static_cast<int>(cp932.size());
  const int length = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, cp932.data(), size,
                                         nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, cp932.data(), size, wide.data(), length);
  return wide;
}

// The CP932 form of whole characters (a surrogate pair counts as one), or nothing when
// CP932 lacks one of them.
std::optional<std::string> strictCp932(std::wstring_view characters) {
  if (characters.empty()) return std::string();
  const int units = static_cast<int>(characters.size());
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, characters.data(),
                                         units, nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, characters.data(), units, bytes.data(),
                      length, nullptr, nullptr);
  return bytes;
}

}  // namespace

std::optional<std::wstring> wideFromCp932(std::string_view cp932) {
  // A NUL would cut the name short at the system call and name another file.
  if (cp932.find('\0') != std::string_view::npos) return std::nullopt;
  return strictWide(cp932);
}

std::wstring wideForConsole(std::string_view cp932) {
  if (std::optional<std::wstring> wide = strictWide(cp932)) return std::move(*wide);
  std::wstring shown;
  for (std::size_t at = 0; at < cp932.size();) {
    const std::size_t length = characterLength(cp932, at);
    if (const std::optional<std::wstring> one = strictWide(cp932.substr(at, length))) {
      shown += *one;
      at += length;
    } else {
      shown += L'?';
      ++at;
    }
  }
  return shown;
}

std::optional<std::string> cp932FromName(std::wstring_view name) { return strictCp932(name); }

std::string cp932FromTyped(std::wstring_view typed) {
  std::string text;
  for (std::size_t at = 0; at < typed.size();) {
    const bool pair = IS_HIGH_SURROGATE(typed[at]) && at + 1 < typed.size() &&
                      IS_LOW_SURROGATE(typed[at + 1]);
    const std::size_t length = pair ? 2 : 1;
    if (const std::optional<std::string> bytes = strictCp932(typed.substr(at, length))) {
      text += *bytes;
    } else {
      text += kGetaMark;
    }
    at += length;
  }
  return text;
}

}  // namespace kuwake::services
