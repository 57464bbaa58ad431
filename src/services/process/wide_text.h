// Windows side only: CP932 and the system's UTF-16, converted with code page 932 itself,
// never the ANSI code page, so that the program does not depend on the system's settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/text/file_name.h"

namespace kuwake::services {

// The UTF-16 form of a name, each two-form character in the name's own form; nothing when
// its bytes are not CP932 (or hold a NUL).
[[nodiscard]] std::optional<std::wstring> wideFromName(const FileName& name);
// CP932 text for the console window; a byte that is not CP932 shows as "?".
[[nodiscard]] std::wstring wideForConsole(std::string_view cp932);
// Typed text in CP932, keeping the form of each two-form character (〜 U+301C as well as
// ～ U+FF5E); a character CP932 cannot hold as itself (é, 𠮷, ¥) makes it not expressible.
[[nodiscard]] TypedText cp932FromTyped(std::wstring_view typed);

}  // namespace kuwake::services
