// ConversionTable: the operator's towns by ward section, built once at start-up from the
// lines of the table file with the variant forms of each line behind it; at most 1000
// entries, numbered from 1. The first equal entry decides; the first empty town ends every
// search.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kuwake::ward {

struct ConversionEntry {
  std::string town;
  // The number of section marks before the town's line: 1 to 7 name a ward, 0 and 8 up none.
  std::size_t wardNumber = 0;
};

class ConversionTable {
 public:
  static constexpr std::size_t kCapacity = 1000;

  ConversionTable();
  // Loaded once and lent out by reference: moved, never copied.
  ConversionTable(ConversionTable&&) = default;
  ConversionTable& operator=(ConversionTable&&) = default;
  ConversionTable(const ConversionTable&) = delete;
  ConversionTable& operator=(const ConversionTable&) = delete;

  // Takes the table file's next line: one beginning with ';' starts the next ward section,
  // every other line (an empty one too) is a town of the current section, stored with its
  // variants. Error 9 when they need more than 1000 entries.
  void addLine(std::string_view line);

  // Stores entry number entryCount() + 1; a 1001st entry is error 9.
  void store(std::string town, std::size_t wardNumber);

  [[nodiscard]] std::size_t entryCount() const { return entries_.size(); }
  // REQUIRES: 1 <= number <= entryCount().
  [[nodiscard]] const ConversionEntry& entry(std::size_t number) const {
    return entries_[number - 1];
  }

  // The number of the first entry whose town equals town, looking only at the entries
  // before the first empty town; none when there is no such entry. Constant time; defined
  // here, as every address of 堺市 comes here and a call would cost as much as the search.
  [[nodiscard]] std::optional<std::size_t> findFirstEntry(std::string_view town) const {
    const TownKey key = keyOf(town);
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & (kSlotCount - 1)) {
      const Slot& probed = slots_[slot];
      if (probed.number == 0) return std::nullopt;
      if (holds(probed, key, town)) return probed.number;
    }
  }

 private:
  // Twice as many slots as entries at the most, so that a search ends within a few slots
  // whatever the size of the table.
  static constexpr std::size_t kSlotCount = 2048;
  static_assert(kSlotCount >= 2 * kCapacity && (kSlotCount & (kSlotCount - 1)) == 0);

  // A town's bytes as two words and its length: the whole town up to sixteen bytes, which
  // takes in nearly every town, so that one compare of a slot settles a probe; a longer
  // town's first and last eight bytes, which only a full compare confirms.
  static constexpr std::size_t kKeyBytes = 16;
  struct TownKey {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::uint32_t length = 0;  // towns are table lines, far shorter
    friend bool operator==(const TownKey&, const TownKey&) = default;
  };
  [[nodiscard]] static TownKey keyOf(std::string_view town) {
    // Loads that may overlap, so that no byte is taken alone and none outside the town is
    // read (towns run from four to twenty bytes); within a length, different towns have
    // different keys.
    const char* at = town.data();
    const std::size_t length = town.size();
    TownKey key{0, 0, static_cast<std::uint32_t>(length)};
    if (length >= 8) {
      key.head = load<std::uint64_t>(at);
      key.tail = load<std::uint64_t>(at + length - 8);
    } else if (length >= 4) {
      key.head = std::uint64_t{load<std::uint32_t>(at)} << 32 |
                 load<std::uint32_t>(at + length - 4);
    } else {
      for (std::size_t k = 0; k < length; ++k) {
        key.head |= std::uint64_t{static_cast<unsigned char>(at[k])} << (8 * k);
      }
    }
    return key;
  }
  [[nodiscard]] static std::size_t slotOf(const TownKey& key) {
    // One multiply, its top bits taken: they depend on every bit of the words and the
    // length, so towns that share their length, head and tail still spread over the slots.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15;
    const std::uint64_t mixed = key.head ^ std::rotl(key.tail, 29) ^ key.length;
    return static_cast<std::size_t>((mixed * kMultiplier) >> (64 - std::countr_zero(kSlotCount)));
  }
  template <typename Word>
  [[nodiscard]] static Word load(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }

  // The key of the first entry of a town, beside its number (0 in an empty slot).
  struct Slot {
    TownKey key;
    std::uint32_t number = 0;
  };

  // Whether slot holds town, whose key is key.
  [[nodiscard]] bool holds(const Slot& slot, const TownKey& key, std::string_view town) const {
    return slot.key == key &&
           (key.length <= kKeyBytes || entries_[slot.number - 1].town == town);
  }

  std::vector<ConversionEntry> entries_;
  // Open addressing over the entries before the first empty town.
  std::vector<Slot> slots_;
  bool endStored_ = false;
  std::size_t sectionNumber_ = 0;  // the section marks taken so far
};

}  // namespace kuwake::ward
