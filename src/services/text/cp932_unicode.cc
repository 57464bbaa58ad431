/*
 * Decodes each one-byte and two-byte CP932 candidate through decodeCp932 and records the result in
 * both directions. The order of decoding matters, because a code point reached twice keeps the
 * first code learned for it. Second forms of two-form characters are filled in last, from the
 * entries their usual forms have by then.
 */
#include "services/text/cp932_unicode.h"

#include "services/text/byte_text.h"
#include "services/text/two_form_characters.h"
#include "services/text/utf8_sequence.h"

namespace kuwake::services {
namespace {

// The code point of one decoded character, none unless the decoding is one BMP character.
std::optional<char32_t> onlyCharacter(const std::optional<std::string>& utf8) {
  if (!utf8 || utf8->empty()) return std::nullopt;
  const std::optional<Utf8Character> character = utf8CharacterAt(*utf8, 0);
  // A character shorter than the whole string means the bytes decoded to several. 0xFFFF is
  // refused because it equals kNoCode, and anything higher would index past toCp932_.
  if (!character || character->length != utf8->size() || character->codePoint >= 0xFFFF) {
    return std::nullopt;
  }
  return character->codePoint;
}

bool isTrailByte(unsigned byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

}  // namespace

const Cp932Unicode& Cp932Unicode::tables() {
  static const Cp932Unicode instance;
  return instance;
}

Cp932Unicode::Cp932Unicode() {
  toCp932_.fill(kNoCode);
  toUnicode_.fill(kNoCode);
  const auto learn = [this](Cp932Code code, std::string_view bytes) {
    const std::optional<char32_t> codePoint = onlyCharacter(decodeCp932(bytes));
    if (!codePoint) return;
    toUnicode_[code] = static_cast<std::uint16_t>(*codePoint);
    if (toCp932_[*codePoint] == kNoCode) toCp932_[*codePoint] = code;
  };
  // The counter is wider than a byte: an unsigned char would wrap after 0xFF and the loop would
  // never end.
  for (unsigned byte = 0; byte <= 0xFF; ++byte) {
    if (isLeadByte(static_cast<unsigned char>(byte))) continue;
    const char single = static_cast<char>(byte);
    learn(static_cast<Cp932Code>(byte), std::string_view(&single, 1));
  }
  // Lead bytes in the order in which a character decoded twice keeps its first code.
  const auto learnRow = [&learn](unsigned lead) {
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!isTrailByte(trail)) continue;
      const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
      learn(static_cast<Cp932Code>(lead << 8 | trail), std::string_view(pair, 2));
    }
  };
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (isLeadByte(static_cast<unsigned char>(lead)) && lead != 0xED && lead != 0xEE) {
      learnRow(lead);
    }
  }
  learnRow(0xED);
  learnRow(0xEE);
  for (const TwoFormCharacter& character : kTwoFormCharacters) {
    // A code the codec itself gave the second form stays; if the usual form has none, this copies
    // kNoCode and changes nothing.
    if (toCp932_[character.second] == kNoCode) toCp932_[character.second] = toCp932_[character.usual];
  }
}

}  // namespace kuwake::services
