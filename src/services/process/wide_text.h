// Windows side only: CP932 and the system's UTF-16, converted with code page 932 itself,
// never the ANSI code page, so that the program does not depend on the system's settings.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kuwake::services {

// The UTF-16 form of a CP932 name, or nothing when its bytes are not CP932.
[[nodiscard]] std::optional<std::wstring> wideFromCp932(std::string_view cp932);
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
// A name the system gives as CP932, or nothing when CP932 lacks one of its characters.
[[nodiscard]] std::optional<std::string> cp932FromName(std::wstring_view name);
// Typed text as CP932; a character that CP932 cannot hold becomes the geta mark.
[[nodiscard]] std::string cp932FromTyped(std::wstring_view typed);

}  // namespace kuwake::services
