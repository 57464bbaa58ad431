#include "ward/record_analysis.h"

#include "services/text/byte_text.h"
#include "ward/address_characters.h"
#include "ward/city_words.h"
#include "ward/present_ward.h"

namespace kuwake::ward {

RecordAnalysis::RecordAnalysis(const WardNames& wardNames, const SplitTownRules& splitTownRules,
                               const ConversionTable& conversionTable)
    : tables_{wardNames, splitTownRules, conversionTable}, specialPairs_(kWardTextPairs) {
  specialPairs_.addAll(splitTownRules.firstPairs());
  // A text that begins with a separator takes the whole way: the rules look past them.
  for (const char separator : kSeparators) specialPairs_.addEveryPairBeginningWith(separator);
}

// 美原区 begins as 美原町 does, so the ward names' pairs hold 美原町's.
static_assert(kWardTextPairs.holdsFirstPairOf(kMiharaTown));

bool RecordAnalysis::convertRecord(std::string& record) const {
  std::vector<services::TextEdit> edits;
  std::vector<std::size_t> cities;
  services::findCopies(record, kCity, cities);
  const bool converted = convertRecord(record, cities, edits);
  record = services::editedText(record, edits);
  return converted;
}

std::size_t RecordAnalysis::analyse(std::string_view record, std::size_t cityOffset,
                                    std::vector<services::TextEdit>& edits) const {
  const std::size_t afterOffset = cityOffset + kCity.size();
  const std::string_view remainder(record.data() + afterOffset, record.size() - afterOffset);
  // Nearly every 堺市 is followed straight by a town that only the table can decide.
  if (remainder.size() < 2 || specialPairs_.holdsFirstPairOf(remainder)) {
    return analyseInFull(record, afterOffset, edits);
  }
  const std::string_view townName = cutTownName(remainder);
  // A town longer than the table's key takes a full compare, and a full edits vector a
  // larger one: both go the whole way, so that this path makes no call and has few
  // registers to save.
  if (townName.size() > ConversionTable::kKeyBytes || edits.size() == edits.capacity()) {
    return analyseInFull(record, afterOffset, edits);
  }
  // The ward looked up by its number, not made an optional name: this is the path of
  // nearly every record that names 堺市.
  const std::size_t wardNumber =
      findTableWardNumber(tables_.conversionTable, townName, remainder);
  if (!WardNames::namesWard(wardNumber)) return resumeOffsetWithoutWard(cityOffset, townName);
  edits.push_back({afterOffset, 0, tables_.wardNames.names[wardNumber]});
  return afterOffset;
}

// Flattened: a call to any of its steps would cost as much as the step; kept out of the
// common path above, whose few registers it would otherwise make it save.
[[gnu::flatten, gnu::noinline]] std::size_t RecordAnalysis::analyseInFull(
    std::string_view record, std::size_t afterOffset,
    std::vector<services::TextEdit>& edits) const {
  const std::size_t cityOffset = afterOffset - kCity.size();
  std::string_view remainder = record.substr(afterOffset);
  // The separators stay in the record; they are only stepped over.
  while (!remainder.empty() && isSeparator(remainder.front())) {
    remainder.remove_prefix(1);
    ++afterOffset;
  }

  if (wardPresentIn(remainder)) return afterOffset;

  // The first byte rules out nearly every town without a call to compare the rest.
  if (remainder.front() == kMiharaTown.front() &&
      services::leftBytes(remainder, kMiharaTown.size()) == kMiharaTown) {
    edits.push_back({afterOffset, kMiharaTown.size(), kMiharaWard});
    return afterOffset + kMiharaWard.size();
  }

  return assignWard(tables_, cityOffset, remainder, edits);
}

}  // namespace kuwake::ward
