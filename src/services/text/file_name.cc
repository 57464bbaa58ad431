/*
 * Keeps a name's bytes and its form marks in step: whatever adds, inserts or cuts bytes does the
 * same to secondForms_, so an offset means the same place in both strings. Other spellings of a
 * name are copies with some marks flipped; their CP932 bytes stay equal.
 */
#include "services/text/file_name.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "services/failure.h"
#include "services/text/byte_text.h"
#include "services/text/two_form_characters.h"

namespace kuwake::services {
namespace {

bool isTwoFormCharacter(std::string_view character) {
  if (character.size() != 2) return false;
  // The casts keep a lead byte such as 0x81 from being shifted as a negative number where char is
  // signed.
  const auto code = static_cast<Cp932Code>(static_cast<unsigned char>(character[0]) << 8 |
                                           static_cast<unsigned char>(character[1]));
  return std::any_of(std::begin(kTwoFormCharacters), std::end(kTwoFormCharacters),
                     [code](const TwoFormCharacter& two) { return two.code == code; });
}

}  // namespace

FileName::FileName(std::string_view cp932) : bytes_(cp932), secondForms_(cp932.size(), '\0') {}

void FileName::append(std::string_view cp932, bool secondForm) {
  const std::size_t offset = bytes_.size();
  bytes_.append(cp932);
  secondForms_.append(cp932.size(), '\0');
  // Only the first byte carries the mark, so a two-byte character in its second form has the marks
  // 1, 0.
  if (secondForm && !cp932.empty()) secondForms_[offset] = 1;
}

void FileName::appendName(const FileName& name) {
  bytes_ += name.bytes_;
  secondForms_ += name.secondForms_;
}

FileName FileName::withInserted(std::size_t offset, std::string_view cp932) const {
  FileName name;
  name.bytes_.reserve(bytes_.size() + cp932.size());
  // An offset past the end throws std::out_of_range; one inside a two-byte character would split
  // it.
  name.bytes_.append(bytes_, 0, offset).append(cp932).append(bytes_, offset);
  name.secondForms_.reserve(bytes_.size() + cp932.size());
  name.secondForms_.append(secondForms_, 0, offset)
      .append(cp932.size(), '\0')
      .append(secondForms_, offset);
  return name;
}

FileName FileName::part(std::size_t offset, std::size_t count) const {
  FileName part;
  part.bytes_ = bytes_.substr(offset, count);
  part.secondForms_ = secondForms_.substr(offset, count);
  return part;
}

std::vector<std::size_t> FileName::twoFormOffsets() const {
  std::vector<std::size_t> offsets;
  // Steps by whole characters, so that a trail byte is never taken for the start of a character.
  for (std::size_t at = 0; at < bytes_.size(); at += characterLength(bytes_, at)) {
    if (isTwoFormCharacter(std::string_view(bytes_).substr(at, characterLength(bytes_, at)))) {
      offsets.push_back(at);
    }
  }
  return offsets;
}

// Unchecked: offset must lie inside the name, at the first byte of a two-form character.
void FileName::switchForm(std::size_t offset) { secondForms_[offset] ^= 1; }

std::vector<FileName> otherSpellings(const FileName& name) {
  std::vector<std::size_t> offsets = name.twoFormOffsets();
  // Six characters give at most 63 spellings; each further one would double the work.
  if (offsets.size() > kMaxSwitchedCharacters) offsets.resize(kMaxSwitchedCharacters);
  // Each set of characters to switch, as the bits of a number: fewer switched first.
  std::vector<std::uint32_t> switches;
  // Starts at 1 because 0 switches nothing and would give the name itself.
  for (std::uint32_t bits = 1; bits < (std::uint32_t{1} << offsets.size()); ++bits) {
    switches.push_back(bits);
  }
  // Stable, so equal counts stay in numeric order: three characters give 1, 2, 4, 3, 5, 6, 7.
  std::stable_sort(switches.begin(), switches.end(), [](std::uint32_t a, std::uint32_t b) {
    return std::popcount(a) < std::popcount(b);
  });
  std::vector<FileName> spellings;
  for (const std::uint32_t bits : switches) {
    FileName spelling = name;
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      // Bit k stands for offsets[k]: bits 5 switches the first and third characters.
      if ((bits >> k & 1) != 0) spelling.switchForm(offsets[k]);
    }
    spellings.push_back(std::move(spelling));
  }
  return spellings;
}

const FileName& TypedText::name() const {
  if (!expressible) throw Failure::fatal(error::kBadFileName, text.bytes());
  return text;
}

}  // namespace kuwake::services
