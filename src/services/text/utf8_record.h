// Utf8Record: a record of a UTF-8 file seen as CP932, so that the analysis, which speaks
// CP932, decides for it as it would for the same record in CP932; and the analysis's edits
// made to the original UTF-8 bytes, every byte outside them kept as it was (〜 U+301C stays
// U+301C, though CP932 would give it back as U+FF5E).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "services/text/cp932_unicode.h"
#include "services/text/text_edit.h"

namespace kuwake::services {

// What a character with no CP932 form (𠮷, an emoji) and each byte that is not UTF-8 are
// in the CP932 view: a CR. Every table line ends at a CR, so no table entry holds one, and
// no word the analysis looks for does; as a one-byte character that is neither a digit nor
// a separator it cuts nothing short. (A CR of the record itself, which only a file with LF
// line ends can hold, stays a CR.)
inline constexpr char kNoCp932StandIn = '\r';

class Utf8Record {
 public:
  // Takes a record, which must stay in place while this is used; the storage of the last
  // one is reused.
  void assign(std::string_view utf8);

  // The record in CP932: each character as CP932 writes it, or the stand-in.
  [[nodiscard]] std::string_view cp932() const { return {cp932_.get(), size_}; }
  // Whether every character had a CP932 form: no stand-in in cp932().
  [[nodiscard]] bool allInCp932() const { return allInCp932_; }

  // The edits of cp932() taken over to the record's UTF-8 bytes, into utf8Edits (emptied
  // first): each at the UTF-8 offset of its place, removing the UTF-8 bytes of what it
  // removed, and inserting its text in UTF-8, so that every byte around the edits stays as
  // it came. The inserted texts are held here until the next call or assign.
  // REQUIRES: a record was assigned; the edits are in order, do not overlap, and begin and
  // end at character boundaries of cp932() (as edits behind a 堺市 found in it always do).
  void takeOver(std::span<const TextEdit> edits, std::vector<TextEdit>& utf8Edits);

 private:
  // A character of the view: its CP932 code, or kNoCode, and its length in the record.
  struct ViewCharacter {
    Cp932Code code;
    std::size_t length;
  };
  // The character at offset that is neither ASCII nor three bytes of kana or kanji, or one
  // byte that begins none.
  [[gnu::noinline]] ViewCharacter otherCharacterAt(std::string_view utf8, std::size_t offset) const;

  const Cp932Unicode* tables_ = nullptr;  // taken at the first record: they may fail to be made
  // Storage kept from record to record and never cleared: records come by the million.
  std::size_t capacity_ = 0;
  std::unique_ptr<char[]> cp932_;
  std::size_t size_ = 0;
  bool allInCp932_ = true;
  std::string_view utf8_;  // the record assigned
  // The UTF-8 texts of the edits taken over.
  std::size_t insertedCapacity_ = 0;
  std::unique_ptr<char[]> inserted_;
};

}  // namespace kuwake::services
