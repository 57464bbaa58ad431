// Windows side only: the UTF-16 step of the CP932 codec (code page 932 itself, never the
// ANSI code page), which decodeCp932 takes on its way to UTF-8 and the Windows console and
// file names take as it is.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace kuwake::services {

// Writes the UTF-16 form of cp932 into out; its length in units, or none when a byte or
// pair in it is not CP932. Allocates nothing.
// REQUIRES: out holds cp932.size() units (no CP932 character takes more than one).
[[nodiscard]] std::optional<std::size_t> utf16FromCp932(std::string_view cp932,
                                                        std::span<wchar_t> out) noexcept;

}  // namespace kuwake::services
