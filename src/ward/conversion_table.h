// ConversionTable: the operator's towns by ward section, built once at start-up from the
// lines of the table file with the variant forms of each line behind it; at most 1000
// entries, numbered from 1. The first equal entry decides; the first empty town ends every
// search.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // before the first empty town; none when there is no such entry. Constant time.
  [[nodiscard]] std::optional<std::size_t> findFirstEntry(std::string_view town) const;

 private:
  // Twice as many slots as entries at the most, so that a search ends within a few slots
  // whatever the size of the table.
  static constexpr std::size_t kSlotCount = 2048;
  static_assert(kSlotCount >= 2 * kCapacity && (kSlotCount & (kSlotCount - 1)) == 0);
  [[nodiscard]] static std::size_t slotOf(std::string_view town);

  std::vector<ConversionEntry> entries_;
  // Open addressing over the entries before the first empty town: the number of the first
  // entry of each town, 0 in an empty slot.
  std::vector<std::uint16_t> slots_;
  bool endStored_ = false;
  std::size_t sectionNumber_ = 0;  // the section marks taken so far
};

}  // namespace kuwake::ward
