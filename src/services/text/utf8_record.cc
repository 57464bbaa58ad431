#include "services/text/utf8_record.h"

#include <algorithm>
#include <cstring>

#include "services/text/byte_blocks.h"
#include "services/text/byte_text.h"
#include "services/text/cp932_unicode.h"
#include "services/text/utf8_sequence.h"

namespace kuwake::services {
namespace {

// Writes the UTF-8 form of CP932 text at out, a byte that is no CP932 character as
// U+FFFD; returns its end. Takes at most three bytes for each byte of cp932.
char* writeDecoded(char* out, std::string_view cp932, const Cp932Unicode& tables) {
  for (std::size_t k = 0; k < cp932.size();) {
    const std::size_t length = characterLength(cp932, k);
    auto code = static_cast<Cp932Code>(static_cast<unsigned char>(cp932[k]));
    if (length == 2) code = static_cast<Cp932Code>(code << 8 | static_cast<unsigned char>(cp932[k + 1]));
    out = writeUtf8(out, tables.unicodeOf(code).value_or(U'\uFFFD'));
    k += length;
  }
  return out;
}

// The code point of the three-byte sequence at `at`, a lead E1 to EF and two continuation
// bytes: the bytes summed unmasked, as their bits do not overlap once the fixed bits of
// the sequence, the same for all, are taken off.
inline std::size_t kanjiIndex(const unsigned char* at) {
  constexpr std::size_t kFixedBits = (0xE0U << 12) + (0x80U << 6) + 0x80U;
  return (std::size_t{at[0]} << 12) + (std::size_t{at[1]} << 6) + at[2] - kFixedBits;
}

// Whether the sixteen bytes at `at` begin with five sequences of three bytes, each a lead
// E1 to EF but ED (whose continuation bytes may be any) and two continuation bytes.
inline bool fiveKanjiAt(const unsigned char* at) {
  using Bytes = unsigned char __attribute__((vector_size(kBlockBytes)));
  constexpr Bytes kRoles = {0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0xF0, 0xC0,
                            0xC0, 0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0x00};
  constexpr Bytes kExpected = {0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0xE0, 0x80,
                               0x80, 0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0x00};
  constexpr Bytes kLeads = {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
  Bytes bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  const BlockMask wrongLead = ((bytes == 0xE0) | (bytes == 0xED)) & (kLeads != 0);
  return bitsOf(((bytes & kRoles) != kExpected) | wrongLead) == 0;
}

}  // namespace

void Utf8Record::assign(std::string_view utf8) {
  if (tables_ == nullptr) tables_ = &Cp932Unicode::tables();
  // No character takes more bytes in CP932 than in UTF-8: room for as many, never cleared.
  if (utf8.size() > capacity_) {
    capacity_ = std::max(utf8.size(), 2 * capacity_);
    cp932_.reset(new char[capacity_]);
  }
  utf8_ = utf8;
  const std::uint16_t* const toCp932 = tables_->cp932Table();
  const auto* const begin = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = begin + utf8.size();
  char* out = cp932_.get();
  // A local, not the member: stores through char pointers would make the compiler store and
  // load the member at every character.
  bool allInCp932 = true;
  for (const unsigned char* at = begin; at != end;) {
    const unsigned first = *at;
    if (first < 0x80) {
      // The digits, separators and other ASCII of an address: the same byte in CP932.
      *out++ = static_cast<char>(first);
      ++at;
      continue;
    }
    // Five kana or kanji in a row, each two bytes in CP932: the runs that most of an
    // address is, settled by one block test.
    if (end - at >= static_cast<std::ptrdiff_t>(kBlockBytes) && fiveKanjiAt(at)) {
      bool allTwoBytes = true;
      for (std::size_t k = 0; k < 5; ++k) {
        const Cp932Code code = toCp932[kanjiIndex(at + 3 * k)];
        allTwoBytes = allTwoBytes && code - 0x100U < Cp932Unicode::kNoCode - 0x100U;
        out[2 * k] = static_cast<char>(code >> 8);
        out[2 * k + 1] = static_cast<char>(code & 0xFF);
      }
      // Otherwise one of them is one byte or none in CP932: the bytes written are written
      // again below, a character at a time.
      if (allTwoBytes) {
        at += 15;
        out += 10;
        continue;
      }
    }
    // Kana and kanji: three bytes whose lead (E1 to EF but ED) allows any continuation
    // bytes, 0x80 to 0xBF, read as a pair.
    Cp932Code code = Cp932Unicode::kNoCode;
    const unsigned pair = end - at >= 3 ? at[1] | at[2] << 8 : 0U;
    if (first - 0xE1U <= 0xEFU - 0xE1U && first != 0xED && (pair & 0xC0C0) == 0x8080) {
      code = toCp932[kanjiIndex(at)];
      at += 3;
    } else {
      const ViewCharacter character = otherCharacterAt(utf8, static_cast<std::size_t>(at - begin));
      code = character.code;
      at += character.length;
    }
    if (code <= 0xFF) {
      *out++ = static_cast<char>(code);
    } else if (code != Cp932Unicode::kNoCode) {
      out[0] = static_cast<char>(code >> 8);
      out[1] = static_cast<char>(code & 0xFF);
      out += 2;
    } else {
      *out++ = kNoCp932StandIn;
      allInCp932 = false;
    }
  }
  allInCp932_ = allInCp932;
  size_ = static_cast<std::size_t>(out - cp932_.get());
}

Utf8Record::ViewCharacter Utf8Record::otherCharacterAt(std::string_view utf8,
                                                       std::size_t offset) const {
  const std::optional<Utf8Character> character = utf8CharacterAt(utf8, offset);
  if (!character) return {Cp932Unicode::kNoCode, 1};
  return {tables_->cp932Of(character->codePoint).value_or(Cp932Unicode::kNoCode),
          character->length};
}

void Utf8Record::takeOver(std::span<const TextEdit> edits, std::vector<TextEdit>& utf8Edits) {
  utf8Edits.clear();
  std::size_t room = 0;
  for (const TextEdit& edit : edits) room += 3 * edit.inserted.size();
  if (room > insertedCapacity_) {
    insertedCapacity_ = std::max(room, 2 * insertedCapacity_);
    inserted_.reset(new char[insertedCapacity_]);
  }
  char* text = inserted_.get();
  // The places of the edits, found by walking the view and the record side by side from
  // the start: a character of the view is one character of the record, or the stand-in for
  // one byte that begins none. Edits follow a 堺市 near the view's start, so the walk is short.
  const std::string_view cp932 = this->cp932();
  const auto* const utf8 = reinterpret_cast<const unsigned char*>(utf8_.data());
  std::size_t cp932Offset = 0;
  std::size_t utf8Offset = 0;
  const auto utf8OffsetOf = [&](std::size_t offset) {
    while (cp932Offset < offset) {
      // A character with a CP932 form is a well-formed sequence, whose lead tells its
      // length: none of them takes four bytes.
      const unsigned first = utf8[utf8Offset];
      if (first < 0x80) {
        ++utf8Offset;
      } else if (cp932[cp932Offset] != kNoCp932StandIn) {
        utf8Offset += first < 0xE0 ? 2 : 3;
      } else {
        const std::optional<Utf8Character> character = utf8CharacterAt(utf8_, utf8Offset);
        utf8Offset += character ? character->length : 1;
      }
      cp932Offset += characterLength(cp932, cp932Offset);
    }
    return utf8Offset;
  };
  for (const TextEdit& edit : edits) {
    const std::size_t from = utf8OffsetOf(edit.offset);
    const std::size_t to = utf8OffsetOf(edit.offset + edit.removed);
    char* const textEnd = writeDecoded(text, edit.inserted, *tables_);
    utf8Edits.push_back(
        {from, to - from, std::string_view(text, static_cast<std::size_t>(textEnd - text))});
    text = textEnd;
  }
}

}  // namespace kuwake::services
