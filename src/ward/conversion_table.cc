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
    std::uint64_t word = 0;
    std::memcpy(&word, town.data() + offset, sizeof word);
    hash = mix(hash, word);
  }
  if (offset < town.size()) {
    std::uint64_t word = 0;
    for (std::size_t k = 0; offset + k < town.size(); ++k) {
      word |= std::uint64_t{static_cast<unsigned char>(town[offset + k])} << (8 * k);
    }
    hash = mix(hash, word);
  }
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
    if (entries_[slots_[slot] - 1].town == stored) return;
  }
}

std::optional<std::size_t> ConversionTable::findFirstEntry(std::string_view town) const {
  for (std::size_t slot = slotOf(town);; slot = (slot + 1) & (kSlotCount - 1)) {
    const std::size_t number = slots_[slot];
    if (number == 0) return std::nullopt;
    if (entries_[number - 1].town == town) return number;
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
