#include "services/process/wide_text.h"

#include <windows.h>

#include "services/text/byte_text.h"
#include "services/text/cp932_unicode_win32.h"
#include "services/text/two_form_characters.h"

namespace kuwake::services {
namespace {

constexpr UINT kCodePage = 932;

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

std::optional<std::wstring> wideFromName(const FileName& name) {
  const std::string& cp932 = name.bytes();
  // A NUL would cut the name short at the system call and name another file.
  if (cp932.find('\0') != std::string::npos) return std::nullopt;
  std::wstring wide(cp932.size(), L'\0');
  const std::optional<std::size_t> length = utf16FromCp932(cp932, wide);
  if (!length) return std::nullopt;
  wide.resize(*length);
  // Each CP932 character is one UTF-16 unit: the k-th unit is the k-th character.
  std::size_t unit = 0;
  for (std::size_t at = 0; at < cp932.size() && unit < wide.size(); ++unit) {
    if (name.inSecondForm(at)) {
      if (const std::optional<TwoFormCharacter> twoForms = nameTwoFormOf(wide[unit])) {
        wide[unit] = static_cast<wchar_t>(twoForms->second);
      }
    }
    at += characterLength(cp932, at);
  }
  return wide;
}

ConsolePiece wideForConsole(std::string_view cp932, std::span<wchar_t> out) noexcept {
  // The whole characters that fit, each one unit; a lead byte at the very end is one.
  std::size_t fitting = 0;
  while (fitting < cp932.size()) {
    const std::size_t next = fitting + characterLength(cp932, fitting);
    if (next > out.size()) break;
    fitting = next;
  }
  if (const std::optional<std::size_t> units = utf16FromCp932(cp932.substr(0, fitting), out)) {
    return {fitting, *units};
  }
  // Character by character: a byte that begins none shows as "?", and the walk goes on
  // from the byte after it, as over the whole text. A character that runs past the piece
  // begins the next one.
  std::size_t at = 0;
  std::size_t units = 0;
  while (at < fitting) {
    const std::size_t length = characterLength(cp932, at);
    if (at + length > fitting) break;
    if (const std::optional<std::size_t> one =
            utf16FromCp932(cp932.substr(at, length), out.subspan(units))) {
      units += *one;
      at += length;
    } else {
      out[units++] = L'?';
      ++at;
    }
  }
  return {at, units};
}

TypedText cp932FromTyped(std::wstring_view typed) {
  TypedText text;
  for (std::size_t at = 0; at < typed.size();) {
    const bool pair = IS_HIGH_SURROGATE(typed[at]) && at + 1 < typed.size() &&
                      IS_LOW_SURROGATE(typed[at + 1]);
    const std::wstring_view character = typed.substr(at, pair ? 2 : 1);
    at += character.size();
    // A second form has no CP932 of its own: it stands for its usual form's character.
    const std::optional<TwoFormCharacter> twoForms =
        pair ? std::nullopt : nameTwoFormOf(character.front());
    const bool second = twoForms && twoForms->second == character.front();
    const wchar_t usual = second ? static_cast<wchar_t>(twoForms->usual) : L'\0';
    const std::wstring_view known = second ? std::wstring_view(&usual, 1) : character;
    // Only a character that CP932 gives back as itself: ¥ would come back as \.
    const std::optional<std::string> bytes = strictCp932(known);
    if (bytes && wideFromName(*bytes) == std::wstring(known)) {
      text.text.append(*bytes, second);
    } else {
      text.text.append(kGetaMark);
      text.expressible = false;
    }
  }
  return text;
}

}  // namespace kuwake::services
