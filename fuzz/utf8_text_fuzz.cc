// Fuzz target: arbitrary bytes as a UTF-8 text. The UTF-8 check, fed in pieces whose sizes
// the input's first byte chooses, agrees with a walk over the characters; the form found
// does not depend on the pieces; the text seen as CP932 has one character per character
// (or per stray byte) of the text, and edits at every character boundary land between the
// original bytes, which all stay as they were.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "services/text/byte_text.h"
#include "services/text/source_form.h"
#include "services/text/text_edit.h"
#include "services/text/utf8_record.h"
#include "services/text/utf8_sequence.h"
#include "services/text/utf8_validator.h"

namespace {

using kuwake::fuzz::check;
namespace services = kuwake::services;

// The UTF-8 length of each character of the view, as the view is meant to be made: a
// well-formed sequence is one character (its CP932 form or the stand-in), a byte that
// begins none is one too.
std::vector<std::size_t> expectedCharacters(std::string_view text, bool& wellFormed) {
  std::vector<std::size_t> lengths;
  wellFormed = true;
  for (std::size_t k = 0; k < text.size();) {
    const std::optional<services::Utf8Character> character = services::utf8CharacterAt(text, k);
    wellFormed = wellFormed && character.has_value();
    lengths.push_back(character ? character->length : 1);
    k += lengths.back();
  }
  return lengths;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t pieceSize = 1 + data[0] % 64;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  bool wellFormed = false;
  const std::vector<std::size_t> characters = expectedCharacters(text, wellFormed);
  services::Utf8Validator validator;
  services::FormRecognition inPieces;
  for (std::size_t at = 0; at < text.size(); at += pieceSize) {
    validator.feed(text.substr(at, pieceSize));
    inPieces.feed(text.substr(at, pieceSize));
  }
  check(validator.valid() == wellFormed, "the UTF-8 check agrees with the walk");
  services::FormRecognition whole;
  whole.feed(text);
  check(whole.form() == inPieces.form(), "the form does not depend on the pieces");

  services::Utf8Record record;
  record.assign(text);
  const std::string_view cp932 = record.cp932();
  std::vector<std::size_t> boundaries{0};
  for (std::size_t k = 0; k < cp932.size();) {
    k += services::characterLength(cp932, k);
    boundaries.push_back(k);
  }
  check(boundaries.size() == characters.size() + 1, "one CP932 character per character");

  // A mark behind every character: the original bytes between the marks, in order.
  const std::string mark = "\x81\x9A";  // a star, U+2605 in UTF-8
  std::vector<services::TextEdit> edits;
  for (const std::size_t boundary : boundaries) edits.push_back({boundary, 0, mark});
  std::vector<services::TextEdit> taken;
  record.takeOver(edits, taken);
  const std::string marked = services::editedText(text, taken);
  std::string expected = "\xE2\x98\x85";
  std::size_t offset = 0;
  for (const std::size_t length : characters) {
    expected.append(text.substr(offset, length)).append("\xE2\x98\x85");
    offset += length;
  }
  check(marked == expected, "edits land between the original characters");
  return 0;
}
