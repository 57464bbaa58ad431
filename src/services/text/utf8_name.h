// File names and typed text between UTF-8 and the program's CP932: the names of a UTF-8
// list file, and what a UTF-8 terminal types and gives as arguments, spelled back for the
// system. The form of each two-form character goes along; a character that CP932 cannot
// give back as itself is no character of a name. Character by character, through a codec
// of single characters: the platform's tables (cp932_unicode.h), or the locale's own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/text/cp932_unicode.h"
#include "services/text/file_name.h"

namespace kuwake::services {

// One character each way; none when the other side has no such character.
class CharacterCodec {
 public:
  virtual ~CharacterCodec() = default;
  [[nodiscard]] virtual std::optional<Cp932Code> cp932Of(char32_t codePoint) = 0;
  [[nodiscard]] virtual std::optional<char32_t> unicodeOf(Cp932Code code) = 0;
};

// The text in CP932: a character that CP932 holds only as another one (¥ as \), none at
// all (é, 𠮷) or a byte that is not UTF-8 makes it not expressible. ASCII needs no codec.
[[nodiscard]] TypedText typedFromUtf8(std::string_view utf8, CharacterCodec& codec);
// As above, by the platform's CP932 tables (made at the first character beyond ASCII).
[[nodiscard]] TypedText typedFromUtf8(std::string_view utf8);

// The name in UTF-8, each two-form character in the name's form of it; none when a byte
// of it is no CP932 character.
[[nodiscard]] std::optional<std::string> utf8Of(const FileName& name, CharacterCodec& codec);

}  // namespace kuwake::services
