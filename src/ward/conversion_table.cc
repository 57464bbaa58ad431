#include "ward/conversion_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "services/failure.h"
#include "services/location.h"
#include "services/signals.h"
#include "services/text_file.h"
#include "ward/town_variants.h"

namespace kuwake::ward {
namespace {

// Only a half-width ';' in the first byte marks a section; whatever follows is not read.
bool isSectionMark(std::string_view line) { return !line.empty() && line.front() == ';'; }

}  // namespace

ConversionTable::ConversionTable() : slots_(kSlotCount, 0) { entries_.reserve(kCapacity); }

std::size_t ConversionTable::slotOf(std::string_view town) {
  // The length and the first and last eight bytes (four for a town under eight bytes, each
  // byte for one under four), mixed by multiplies: no loop over the characters. Towns
  // that differ only in the middle share a chain, and the equality test tells them apart.
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
  const std::size_t size = town.size();
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  if (size >= sizeof head) {
    std::memcpy(&head, town.data(), sizeof head);
    std::memcpy(&tail, town.data() + size - sizeof tail, sizeof tail);
  } else if (size >= sizeof(std::uint32_t)) {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::memcpy(&first, town.data(), sizeof first);
    std::memcpy(&last, town.data() + size - sizeof last, sizeof last);
    head = first;
    tail = last;
  } else {
    for (std::size_t k = 0; k < size; ++k) {
      head |= std::uint64_t{static_cast<unsigned char>(town[k])} << (8 * k);
    }
  }
  std::uint64_t hash = (size ^ head) * kMultiplier;
  hash = (hash ^ (hash >> 32) ^ tail) * kMultiplier;
  hash ^= hash >> 32;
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

ConversionTable loadConversionTable(std::string_view fileName) {
  services::enterLocation(services::Location::kLoadConversionTable);
  ConversionTable table;
  services::InputFile file = services::InputFile::openForInput(fileName);
  std::size_t sectionNumber = 0;
  std::string line;
  // The first line is read before any end test, so an empty file fails with 54.
  do {
    services::checkSignals();
    file.readRecordLine(line);
    if (isSectionMark(line)) {
      ++sectionNumber;
      continue;
    }
    std::vector<std::string> variants = foldVariants(line);
    table.store(line, sectionNumber);
    for (std::string& variant : variants) table.store(std::move(variant), sectionNumber);
  } while (!file.atEndOfFile());
  return table;
}

}  // namespace kuwake::ward
