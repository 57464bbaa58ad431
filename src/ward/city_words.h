// The CP932 words that ward assignment looks for in a record. They are written as escaped
// bytes so that every file including this header sees the same bytes, whatever charset
// that file is compiled with.
#pragma once

#include <string_view>

namespace kuwake::ward {

inline constexpr std::string_view kCity = "\x8D\xE4\x8E\x73";  // 堺市

// The six two-character ward names in ward-number order, searched as one text so that a
// ward already present is found by one byte search.
inline constexpr std::string_view kTwoCharacterWardNames =
    "\x8D\xE4\x8B\xE6"   // 堺区
    "\x92\x86\x8B\xE6"   // 中区
    "\x93\x8C\x8B\xE6"   // 東区
    "\x90\xBC\x8B\xE6"   // 西区
    "\x93\xEC\x8B\xE6"   // 南区
    "\x96\x6B\x8B\xE6";  // 北区

inline constexpr std::string_view kMiharaWard = "\x94\xFC\x8C\xB4\x8B\xE6";  // 美原区
inline constexpr std::string_view kMiharaTown = "\x94\xFC\x8C\xB4\x92\xAC";  // 美原町

// Half-width space, comma and colon: the only separators; all are one-byte characters.
inline constexpr std::string_view kSeparators = " ,:";

}  // namespace kuwake::ward
