#include "services/process/wide_text.h"

#include <windows.h>

#include "services/text/byte_text.h"
#include "services/text/cp932_unicode_win32.h"

namespace kuwake::services {
namespace {

constexpr UINT kCodePage = 932;
constexpr std::string_view kGetaMark = "\x81\xAC";  // 〓

// The whole of cp932 in UTF-16, or nothing when a byte sequence is not CP932.
std::optional<std::wstring> strictWide(std::string_view cp932) {
  std::wstring wide(cp932.size(), L'\0');
  const std::optional<std::size_t> length = utf16FromCp932(cp932, wide);
  if (!length) return std::nullopt;
  wide.resize(*length);
  return wide;
}

// The CP932 form of one whole character (a surrogate pair counts as one), or nothing.
std::optional<std::string> strictCp932(std::wstring_view character) {
  char bytes[8];
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, character.data(),
                                         static_cast<int>(character.size()), bytes, sizeof bytes,
                                         nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  return std::string(bytes, static_cast<std::size_t>(length));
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
