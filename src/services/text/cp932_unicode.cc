#include "services/text/cp932_unicode.h"

#include <utility>

#include "services/text/byte_text.h"
#include "services/text/utf8_sequence.h"

namespace kuwake::services {
namespace {

// The second form of characters that Japanese text writes in two ways, and the form that
// CP932 decodes to: 〜 ～, ‖ ∥, − －, ¢ ￠, £ ￡, ¬ ￢, — ―, ¥ \, ‾ ~. The codec takes
// either form to the same CP932 character.
constexpr std::pair<char32_t, char32_t> kSecondForms[] = {
    {0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1},
    {0x00AC, 0xFFE2}, {0x2014, 0x2015}, {0x00A5, 0x005C}, {0x203E, 0x007E},
};

// The code point of one decoded character, none unless the decoding is one BMP character.
std::optional<char32_t> onlyCharacter(const std::optional<std::string>& utf8) {
  if (!utf8 || utf8->empty()) return std::nullopt;
  const std::optional<Utf8Character> character = utf8CharacterAt(*utf8, 0);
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
  toCp932_.fill(kNone);
  toUnicode_.fill(kNone);
  const auto learn = [this](Cp932Code code, std::string_view bytes) {
    const std::optional<char32_t> codePoint = onlyCharacter(decodeCp932(bytes));
    if (!codePoint) return;
    toUnicode_[code] = static_cast<std::uint16_t>(*codePoint);
    if (toCp932_[*codePoint] == kNone) toCp932_[*codePoint] = code;
  };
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
  for (const auto& [second, decoded] : kSecondForms) {
    if (toCp932_[second] == kNone) toCp932_[second] = toCp932_[decoded];
  }
}

}  // namespace kuwake::services
