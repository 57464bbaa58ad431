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

// 変換テーブル.DAT
constexpr std::string_view kConversionTableFileName =
    "\x95\xCF\x8A\xB7\x83\x65\x81\x5B\x83\x75\x83\x8B.DAT";

// Only a half-width ';' in the first byte marks a section; whatever follows is not read.
bool isSectionMark(std::string_view line) { return !line.empty() && line.front() == ';'; }

}  // namespace

ConversionTable::ConversionTable() : slots_(kSlotCount, 0) { entries_.reserve(kCapacity); }

std::size_t ConversionTable::slotOf(std::string_view town) {
  // Eight bytes at a time, each word mixed in by a multiply: a town is a few characters.
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
  std::uint64_t hash = town.size();
  while (!town.empty()) {
    std::uint64_t word = 0;
    const std::size_t n = std::min(town.size(), sizeof word);
    if (n == sizeof word) {
      std::memcpy(&word, town.data(), sizeof word);
    } else {
      for (std::size_t k = 0; k < n; ++k) {
        word |= std::uint64_t{static_cast<unsigned char>(town[k])} << (8 * k);
      }
    }
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 32;
    town.remove_prefix(n);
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

ConversionTable loadConversionTable() {
  services::enterLocation(services::Location::kLoadConversionTable);
  ConversionTable table;
  services::InputFile file = services::InputFile::openForInput(kConversionTableFileName);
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
