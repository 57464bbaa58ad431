#include "services/process/wide_text.h"

#include <windows.h>

#include "services/text/byte_text.h"
#include "services/text/two_form_characters.h"

namespace kuwake::services {
namespace {

constexpr UINT kCodePage = 932;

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

// The CP932 form of one whole character (a surrogate pair counts as one) that gives the
// character back, or nothing.
std::optional<std::string> strictCp932(std::wstring_view character) {
  char bytes[8];
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, character.data(),
                                         static_cast<int>(character.size()), bytes, sizeof bytes,
                                         nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string cp932(bytes, static_cast<std::size_t>(length));
  if (strictWide(cp932) != std::wstring(character)) return std::nullopt;
  return cp932;
}

}  // namespace

std::optional<std::wstring> wideFromName(const FileName& name) {
  const std::string& cp932 = name.bytes();
  // A NUL would cut the name short at the system call and name another file.
  if (cp932.find('\0') != std::string::npos) return std::nullopt;
  std::optional<std::wstring> wide = strictWide(cp932);
  if (!wide) return std::nullopt;
  // Each CP932 character is one UTF-16 unit: the k-th of them is the k-th character.
  std::size_t unit = 0;
  for (std::size_t at = 0; at < cp932.size() && unit < wide->size(); ++unit) {
    if (name.inSecondForm(at)) {
      if (const std::optional<TwoFormCharacter> twoForms = nameTwoFormOf((*wide)[unit])) {
        (*wide)[unit] = static_cast<wchar_t>(twoForms->second);
      }
    }
    at += characterLength(cp932, at);
  }
  return wide;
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

TypedText cp932FromTyped(std::wstring_view typed) {
  TypedText text;
  for (std::size_t at = 0; at < typed.size();) {
    const bool pair = IS_HIGH_SURROGATE(typed[at]) && at + 1 < typed.size() &&
                      IS_LOW_SURROGATE(typed[at + 1]);
    const std::size_t length = pair ? 2 : 1;
    const std::wstring_view character = typed.substr(at, length);
    at += length;
    const std::optional<TwoFormCharacter> twoForms =
        pair ? std::nullopt : nameTwoFormOf(character.front());
    if (twoForms && twoForms->second == character.front()) {
      const wchar_t usual = static_cast<wchar_t>(twoForms->usual);
      if (const std::optional<std::string> bytes = strictCp932(std::wstring_view(&usual, 1))) {
        text.text.append(*bytes, true);
        continue;
      }
    } else if (const std::optional<std::string> bytes = strictCp932(character)) {
      text.text.append(*bytes);
      continue;
    }
    text.text.append(kGetaMark);
    text.expressible = false;
  }
  return text;
}

}  // namespace kuwake::services
