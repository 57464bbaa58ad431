/*
 * Carries text between UTF-8 and CP932 one character at a time. On the way to CP932, a character
 * beyond ASCII counts only if its code decodes back to it, or to the usual form of a two-byte
 * two-form character; the name then notes the second form at that place. utf8Of reads that note to
 * spell the same form again.
 */
#include "services/text/utf8_name.h"

#include "services/text/byte_text.h"
#include "services/text/two_form_characters.h"
#include "services/text/utf8_sequence.h"

namespace kuwake::services {
namespace {

void appendCode(FileName& name, Cp932Code code, bool secondForm) {
  if (code > 0xFF) {
    const char pair[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    name.append(std::string_view(pair, 2), secondForm);
  } else {
    const char single = static_cast<char>(code);
    name.append(std::string_view(&single, 1));
  }
}

// The platform's tables, made when first asked.
class TableCodec : public CharacterCodec {
 public:
  std::optional<Cp932Code> cp932Of(char32_t codePoint) override {
    return tables().cp932Of(codePoint);
  }
  std::optional<char32_t> unicodeOf(Cp932Code code) override { return tables().unicodeOf(code); }

 private:
  const Cp932Unicode& tables() {
    if (tables_ == nullptr) tables_ = &Cp932Unicode::tables();
    return *tables_;
  }
  const Cp932Unicode* tables_ = nullptr;
};

}  // namespace

TypedText typedFromUtf8(std::string_view utf8, CharacterCodec& codec) {
  TypedText typed;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<Utf8Character> character = utf8CharacterAt(utf8, at);
    // A byte that begins no character is passed over alone, so the loop still moves on and the
    // characters after it are read.
    at += character ? character->length : 1;
    if (character && character->codePoint < 0x80) {
      appendCode(typed.text, static_cast<Cp932Code>(character->codePoint), false);
      continue;
    }
    const std::optional<Cp932Code> code =
        character ? codec.cp932Of(character->codePoint) : std::nullopt;
    const std::optional<char32_t> back = code ? codec.unicodeOf(*code) : std::nullopt;
    if (back && *back == character->codePoint) {
      appendCode(typed.text, *code, false);
      continue;
    }
    // A second form comes back in the usual one.
    const std::optional<TwoFormCharacter> twoForms =
        back ? nameTwoFormOf(character->codePoint) : std::nullopt;
    // 〜 U+301C gets 0x8160, which decodes to U+FF5E, its usual form, so the pair is kept with the
    // second form noted. ¥ U+00A5 does not pass: nameTwoFormOf leaves out one-byte codes.
    if (twoForms && twoForms->second == character->codePoint && twoForms->usual == *back) {
      appendCode(typed.text, *code, true);
      continue;
    }
    typed.text.append(kGetaMark);
    typed.expressible = false;
  }
  return typed;
}

TypedText typedFromUtf8(std::string_view utf8) {
  TableCodec codec;
  return typedFromUtf8(utf8, codec);
}

std::optional<std::string> utf8Of(const FileName& name, CharacterCodec& codec) {
  const std::string& cp932 = name.bytes();
  std::string utf8;
  for (std::size_t at = 0; at < cp932.size();) {
    const auto first = static_cast<unsigned char>(cp932[at]);
    if (first < 0x80) {
      utf8.push_back(static_cast<char>(first));
      ++at;
      continue;
    }
    std::optional<char32_t> codePoint = codec.unicodeOf(cp932CodeAt(cp932, at));
    if (!codePoint) return std::nullopt;
    // The note is looked up by the offset of the character's first byte, so before at moves on.
    // The codec may decode to either form, as nameTwoFormOf finds the character by both.
    if (name.inSecondForm(at)) {
      if (const std::optional<TwoFormCharacter> twoForms = nameTwoFormOf(*codePoint)) {
        codePoint = twoForms->second;
      }
    }
    appendUtf8(utf8, *codePoint);
    at += characterLength(cp932, at);
  }
  return utf8;
}

}  // namespace kuwake::services
