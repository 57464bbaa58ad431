#include "ward/conversion_table.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "services/failure.h"
#include "ward/town_variants.h"

namespace kuwake::ward {
namespace {

// Only a half-width ';' in the first byte marks a section; whatever follows is not read.
bool isSectionMark(std::string_view line) { return !line.empty() && line.front() == ';'; }

}  // namespace

ConversionTable::ConversionTable() : slots_(kSlotCount) { entries_.reserve(kCapacity); }

void ConversionTable::store(std::string town, std::size_t wardNumber) {
  if (entries_.size() == kCapacity) {
    throw services::Failure::fatal(services::error::kSubscriptOutOfRange);
  }
  entries_.push_back(ConversionEntry{std::move(town), wardNumber});
  const std::string_view stored = entries_.back().town;
  if (stored.empty()) endStored_ = true;
  if (endStored_) return;
  const TownKey key = keyOf(stored);
  for (std::size_t slot = slotOf(key);; slot = (slot + 1) & (kSlotCount - 1)) {
    if (slots_[slot].number == 0) {
      constexpr std::size_t kLargestWardNumber = std::numeric_limits<std::uint32_t>::max();
      slots_[slot] = Slot{key, static_cast<std::uint32_t>(entries_.size()),
                          static_cast<std::uint32_t>(std::min(wardNumber, kLargestWardNumber))};
      return;
    }
    // An earlier entry of the same town keeps its slot: the first one decides.
    if (holds(slots_[slot], key, stored)) return;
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
