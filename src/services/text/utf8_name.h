// File names and typed text between UTF-8 and the program's CP932, by the platform's CP932
// (cp932_unicode.h): the names of a UTF-8 list file, and what a UTF-8 terminal types and
// gives as arguments, spelled back for the system. The form of each two-form character
// goes along; a character CP932 cannot give back as itself is no character of a name.
// Fails as Cp932Unicode::tables does when the codec cannot be set up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/text/file_name.h"

namespace kuwake::services {

// The text in CP932: a character that CP932 holds only as another one (¥ as \), none at
// all (é, 𠮷) or a byte that is not UTF-8 makes it not expressible.
[[nodiscard]] TypedText typedFromUtf8(std::string_view utf8);

// The name in UTF-8, each two-form character in the name's form of it; none when a byte
// of it is no CP932 character.
[[nodiscard]] std::optional<std::string> utf8Of(const FileName& name);

}  // namespace kuwake::services
