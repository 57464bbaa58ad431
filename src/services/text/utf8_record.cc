#include "services/text/utf8_record.h"

#include <algorithm>

#include "services/text/byte_text.h"
#include "services/text/cp932_unicode.h"
#include "services/text/utf8_sequence.h"

namespace kuwake::services {
namespace {

// The UTF-8 form of CP932 text; a byte that is no CP932 character becomes U+FFFD.
void appendDecoded(std::string& out, std::string_view cp932, const Cp932Unicode& tables) {
  for (std::size_t k = 0; k < cp932.size();) {
    const std::size_t length = characterLength(cp932, k);
    auto code = static_cast<Cp932Code>(static_cast<unsigned char>(cp932[k]));
    if (length == 2) code = static_cast<Cp932Code>(code << 8 | static_cast<unsigned char>(cp932[k + 1]));
    appendUtf8(out, tables.unicodeOf(code).value_or(U'\uFFFD'));
    k += length;
  }
}

}  // namespace

void Utf8Record::assign(std::string_view utf8) {
  const Cp932Unicode& tables = Cp932Unicode::tables();
  // No character takes more bytes in CP932 than in UTF-8: room for as many, never cleared.
  if (utf8.size() + 1 > capacity_) {
    capacity_ = std::max(utf8.size() + 1, 2 * capacity_);
    cp932_.reset(new char[capacity_]);
    utf8Offsets_.reset(new std::uint32_t[capacity_]);
  }
  char* const cp932 = cp932_.get();
  std::uint32_t* const offsets = utf8Offsets_.get();
  std::size_t length = 0;
  // A local, not the member: stores through char pointers would make the compiler store and
  // load the member at every character.
  bool allInCp932 = true;
  for (std::size_t k = 0; k < utf8.size();) {
    const auto offset = static_cast<std::uint32_t>(k);
    const auto first = static_cast<unsigned char>(utf8[k]);
    std::optional<Utf8Character> character;
    if (first < 0x80) {
      // The digits, separators and other ASCII of an address.
      character = Utf8Character{first, 1};
    } else if (first >= 0xE1 && first != 0xED && first <= 0xEF && utf8.size() - k >= 3 &&
               (static_cast<unsigned char>(utf8[k + 1]) & 0xC0) == 0x80 &&
               (static_cast<unsigned char>(utf8[k + 2]) & 0xC0) == 0x80) {
      // Kana and kanji: three bytes whose lead allows any continuation bytes.
      character = Utf8Character{(first & 0x0FU) << 12 |
                                    (static_cast<unsigned char>(utf8[k + 1]) & 0x3FU) << 6 |
                                    (static_cast<unsigned char>(utf8[k + 2]) & 0x3FU),
                                3};
    } else {
      character = utf8CharacterAt(utf8, k);
    }
    const std::optional<Cp932Code> code =
        character ? tables.cp932Of(character->codePoint) : std::nullopt;
    if (code && *code > 0xFF) {
      cp932[length] = static_cast<char>(*code >> 8);
      offsets[length++] = offset;
      cp932[length] = static_cast<char>(*code & 0xFF);
    } else {
      cp932[length] = code ? static_cast<char>(*code) : kNoCp932StandIn;
      allInCp932 = allInCp932 && code.has_value();
    }
    offsets[length++] = offset;
    k += character ? character->length : 1;
  }
  offsets[length] = static_cast<std::uint32_t>(utf8.size());
  allInCp932_ = allInCp932;
  size_ = length;
}

void Utf8Record::takeOver(std::span<const TextEdit> edits, std::vector<TextEdit>& utf8Edits) {
  const Cp932Unicode& tables = Cp932Unicode::tables();
  inserted_.clear();
  utf8Edits.clear();
  for (const TextEdit& edit : edits) {
    const std::size_t from = utf8Offsets_[edit.offset];
    // The text's place in inserted_ for now: views are taken once it has stopped growing.
    const std::size_t textStart = inserted_.size();
    appendDecoded(inserted_, edit.inserted, tables);
    utf8Edits.push_back({from, utf8Offsets_[edit.offset + edit.removed] - from,
                         std::string_view(nullptr, 0)});
    utf8Edits.back().inserted = std::string_view(inserted_).substr(textStart);
  }
  // Every view again, into inserted_ as it now stands.
  std::size_t textStart = 0;
  for (TextEdit& edit : utf8Edits) {
    const std::size_t size = edit.inserted.size();
    edit.inserted = std::string_view(inserted_).substr(textStart, size);
    textStart += size;
  }
}

}  // namespace kuwake::services
