#include "ward/conversion_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "services/failure.h"
#include "ward/town_variants.h"

namespace kuwake::ward {
namespace {

// Only a half-width ';' in the first byte marks a section; whatever follows is not read.
bool isSectionMark(std::string_view line) { return !line.empty() && line.front() == ';'; }

std::uint64_t load64(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

std::uint32_t load32(const char* at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The text's last bytes beyond its whole words of eight, as one number: two loads that
// may overlap, so that no byte is taken alone (towns run from four to twenty bytes).
std::uint64_t tailWord(std::string_view text, std::size_t offset) {
  const std::size_t left = text.size() - offset;
  const char* at = text.data() + offset;
  if (left >= 4) return std::uint64_t{load32(at)} << 32 | load32(at + left - 4);
  std::uint64_t word = 0;
  for (std::size_t k = 0; k < left; ++k) {
    word |= std::uint64_t{static_cast<unsigned char>(at[k])} << (8 * k);
  }
  return word;
}

// Whether two texts hold the same bytes, compared in words: the towns are short.
bool sameBytes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  std::size_t offset = 0;
  for (; offset + sizeof(std::uint64_t) <= a.size(); offset += sizeof(std::uint64_t)) {
    if (load64(a.data() + offset) != load64(b.data() + offset)) return false;
  }
  return offset == a.size() || tailWord(a, offset) == tailWord(b, offset);
}

}  // namespace

ConversionTable::ConversionTable() : slots_(kSlotCount, 0) { entries_.reserve(kCapacity); }

std::size_t ConversionTable::slotOf(std::string_view town) {
  // Every byte, eight at a time, mixed by multiplies: towns that share their length, head
  // and tail still spread over the slots.
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
  const auto mix = [](std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    return hash ^ (hash >> 32);
  };
  std::uint64_t hash = mix(0, town.size());
  std::size_t offset = 0;
  for (; offset + sizeof(std::uint64_t) <= town.size(); offset += sizeof(std::uint64_t)) {
    hash = mix(hash, load64(town.data() + offset));
  }
  if (offset < town.size()) hash = mix(hash, tailWord(town, offset));
  return static_cast<std::size_t>(hash) & (kSlotCount - 1);
}

void ConversionTable::store(std::string town, std::size_t wardNumber) {
  if (entries_.size() == kCapacity) {
    throw services::Failure::fatal(services::error::kSubscriptOutOfRange);
  }
  entries_.push_back(ConversionEntry{std::move(town), wardNumber});
  const std::string_view stored = entries_.back().town;
  if (stored.empty()) endStored_ = true;
  if (endStored_) return;
  for (std::size_t slot = slotOf(stored);; slot = (slot + 1) & (kSlotCount - 1)) {
    if (slots_[slot] == 0) {
      slots_[slot] = static_cast<std::uint16_t>(entries_.size());
      return;
    }
    // An earlier entry of the same town keeps its slot: the first one decides.
    if (sameBytes(entries_[slots_[slot] - 1].town, stored)) return;
  }
}

std::optional<std::size_t> ConversionTable::findFirstEntry(std::string_view town) const {
  for (std::size_t slot = slotOf(town);; slot = (slot + 1) & (kSlotCount - 1)) {
    const std::size_t number = slots_[slot];
    if (number == 0) return std::nullopt;
    if (sameBytes(entries_[number - 1].town, town)) return number;
  }
}

void ConversionTable::addLine(std::string_view line) {
  if (isSectionMark(line)) {
    ++sectionNumber_;
    return;
  }
  std::vector<std::string> variants = foldVariants(line);
  store(std::string(line), sectionNumber_);
  for (std::string& variant : variants) store(std::move(variant), sectionNumber_);
}

}  // namespace kuwake::ward
