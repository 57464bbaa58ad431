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
  // A town's first kKeyBytes bytes make its key; see TownKey.
  static constexpr std::size_t kKeyBytes = 16;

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
  // before the first empty town; none when there is no such entry. Constant time.
  [[nodiscard]] std::optional<std::size_t> findFirstEntry(std::string_view town) const {
    const Slot* found = find(keyOf(town), town);
    if (found == nullptr) return std::nullopt;
    return found->number;
  }

  // The ward number of the entry findFirstEntry(town) finds; 0, which names no ward, when
  // it finds none. Defined here, as every address of 堺市 comes here and a call would cost
  // as much as the search.
  [[nodiscard]] std::size_t findWardNumber(std::string_view town) const {
    const Slot* found = find(keyOf(town), town);
    return found == nullptr ? 0 : found->wardNumber;
  }
  // The same for the town of townLength bytes that begins text, whose first 16 bytes are
  // taken in two loads and the bytes beyond the town masked off.
  // REQUIRES: townLength <= text.size() and text.size() >= kKeyBytes.
  [[nodiscard]] std::size_t findWardNumberOfLeading(std::string_view text,
                                                    std::size_t townLength) const {
    const std::uint64_t head = load<std::uint64_t>(text.data());
    const std::uint64_t tail = load<std::uint64_t>(text.data() + 8);
    const TownKey key{head & lowBytesMask(townLength),
                      townLength > 8 ? tail & lowBytesMask(townLength - 8) : 0,
                      static_cast<std::uint32_t>(townLength)};
    const Slot* found = find(key, text.substr(0, townLength));
    return found == nullptr ? 0 : found->wardNumber;
  }

 private:
  // Twice as many slots as entries at the most, so that a search ends within a few slots
  // whatever the size of the table.
  static constexpr std::size_t kSlotCount = 2048;
  static_assert(kSlotCount >= 2 * kCapacity && (kSlotCount & (kSlotCount - 1)) == 0);

  // A town's first sixteen bytes as two words, zero beyond its end, and its length: the
  // whole town up to sixteen bytes, which takes in nearly every town, so that one compare
  // of a slot settles a probe; a longer town's first sixteen bytes, which only a full
  // compare confirms.
  struct TownKey {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::uint32_t length = 0;  // towns are table lines, far shorter
    friend bool operator==(const TownKey&, const TownKey&) = default;
  };
  [[nodiscard]] static TownKey keyOf(std::string_view town) {
    // Loads that may overlap, each shifted so that its bytes land where they stand in the
    // town, so that no byte is taken alone and none outside the town is read (towns run
    // from four to twenty bytes).
    const char* at = town.data();
    const std::size_t length = town.size();
    TownKey key{0, 0, static_cast<std::uint32_t>(length)};
    if (length >= kKeyBytes) {
      key.head = load<std::uint64_t>(at);
      key.tail = load<std::uint64_t>(at + 8);
    } else if (length > 8) {
      key.head = load<std::uint64_t>(at);
      key.tail = load<std::uint64_t>(at + length - 8) >> (8 * (kKeyBytes - length));
    } else if (length >= 4) {
      key.head = load<std::uint32_t>(at) |
                 std::uint64_t{load<std::uint32_t>(at + length - 4)} >> (8 * (8 - length)) << 32;
    } else {
      for (std::size_t k = 0; k < length; ++k) {
        key.head |= std::uint64_t{static_cast<unsigned char>(at[k])} << (8 * k);
      }
    }
    return key;
  }
  // The low count bytes of a word set, the rest clear (all of them from eight on).
  [[nodiscard]] static std::uint64_t lowBytesMask(std::size_t count) {
    return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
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

  // The key of the first entry of a town, beside its number (0 in an empty slot) and its
  // ward number (held to 32 bits: a number that large names no ward either way).
  struct Slot {
    TownKey key;
    std::uint32_t number = 0;
    std::uint32_t wardNumber = 0;
  };

  // The slot of the first entry of town, whose key is key; none when no entry before the
  // first empty town equals it.
  [[nodiscard]] const Slot* find(const TownKey& key, std::string_view town) const {
    for (std::size_t slot = slotOf(key);; slot = (slot + 1) & (kSlotCount - 1)) {
      const Slot& probed = slots_[slot];
      if (probed.number == 0) return nullptr;
      if (holds(probed, key, town)) return &probed;
    }
  }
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
