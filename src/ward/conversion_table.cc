#include "ward/conversion_table.h"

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

ConversionTable::ConversionTable() { entries_.reserve(kCapacity); }

void ConversionTable::store(std::string town, std::size_t wardNumber) {
  if (entries_.size() == kCapacity) {
    throw services::Failure::fatal(services::error::kSubscriptOutOfRange);
  }
  entries_.push_back(ConversionEntry{std::move(town), wardNumber});
  const std::string_view stored = entries_.back().town;
  if (stored.empty()) {
    endStored_ = true;
  } else if (!endStored_) {
    // try_emplace keeps an earlier entry of the same town: the first one decides.
    index_.try_emplace(stored, entries_.size());
  }
}

std::optional<std::size_t> ConversionTable::findFirstEntry(std::string_view town) const {
  const auto found = index_.find(town);
  if (found == index_.end()) return std::nullopt;
  return found->second;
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
