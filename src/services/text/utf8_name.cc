#include "services/text/utf8_name.h"

#include "services/text/byte_text.h"
#include "services/text/cp932_unicode.h"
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

}  // namespace

TypedText typedFromUtf8(std::string_view utf8) {
  TypedText typed;
  const Cp932Unicode* tables = nullptr;  // made only for text beyond ASCII
  for (std::size_t at = 0; at < utf8.size();) {
    const std::optional<Utf8Character> character = utf8CharacterAt(utf8, at);
    if (!character) {
      typed.text.append(kGetaMark);
      typed.expressible = false;
      ++at;
      continue;
    }
    at += character->length;
    const char32_t codePoint = character->codePoint;
    if (codePoint < 0x80) {
      appendCode(typed.text, static_cast<Cp932Code>(codePoint), false);
      continue;
    }
    if (tables == nullptr) tables = &Cp932Unicode::tables();
    const std::optional<Cp932Code> code = tables->cp932Of(codePoint);
    const std::optional<TwoFormCharacter> twoForms = nameTwoFormOf(codePoint);
    if (code && tables->unicodeOf(*code) == codePoint) {
      appendCode(typed.text, *code, false);
    } else if (twoForms && twoForms->second == codePoint && code == twoForms->code) {
      appendCode(typed.text, *code, true);
    } else {
      typed.text.append(kGetaMark);
      typed.expressible = false;
    }
  }
  return typed;
}

std::optional<std::string> utf8Of(const FileName& name) {
  const std::string& cp932 = name.bytes();
  const Cp932Unicode* tables = nullptr;
  std::string utf8;
  for (std::size_t at = 0; at < cp932.size();) {
    const auto first = static_cast<unsigned char>(cp932[at]);
    if (first < 0x80) {
      utf8.push_back(static_cast<char>(first));
      ++at;
      continue;
    }
    const std::size_t length = characterLength(cp932, at);
    auto code = static_cast<Cp932Code>(first);
    if (length == 2) code = static_cast<Cp932Code>(code << 8 | static_cast<unsigned char>(cp932[at + 1]));
    if (tables == nullptr) tables = &Cp932Unicode::tables();
    std::optional<char32_t> codePoint = tables->unicodeOf(code);
    if (!codePoint) return std::nullopt;
    if (name.inSecondForm(at)) {
      if (const std::optional<TwoFormCharacter> twoForms = nameTwoFormOf(*codePoint)) {
        codePoint = twoForms->second;
      }
    }
    appendUtf8(utf8, *codePoint);
    at += length;
  }
  return utf8;
}

}  // namespace kuwake::services
