// Windows side only: CP932 and the system's UTF-16, converted with code page 932 itself,
// never the ANSI code page, so that the program does not depend on the system's settings.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "services/text/file_name.h"

namespace kuwake::services {

// The UTF-16 form of a name, each two-form character in the name's own form; nothing when
// its bytes are not CP932 (or hold a NUL).
[[nodiscard]] std::optional<std::wstring> wideFromName(const FileName& name);
// How much of a text wideForConsole took: its bytes, and the UTF-16 units they gave.
struct ConsolePiece {
  std::size_t bytes;
  std::size_t units;
};
// The first whole characters of cp932 that fit in out, as UTF-16 for the console window; a
// byte that is not CP932 shows as "?". Pieces taken one after another show as the whole
// text would. Allocates nothing: it shows the report of a lack of memory too.
// REQUIRES: cp932 is not empty and out holds at least two units.
[[nodiscard]] ConsolePiece wideForConsole(std::string_view cp932, std::span<wchar_t> out) noexcept;
// Typed text, or a name the system gives, in CP932, keeping the form of each two-form
// character (〜 U+301C as well as ～ U+FF5E); a character CP932 cannot hold as itself (é,
// 𠮷, ¥) is the geta mark and makes it not expressible.
[[nodiscard]] TypedText cp932FromTyped(std::wstring_view typed);

}  // namespace kuwake::services
