#include "ward/record_analysis.h"

#include "services/text/byte_text.h"
#include "ward/address_characters.h"
#include "ward/city_words.h"
#include "ward/present_ward.h"

namespace kuwake::ward {

RecordAnalysis::RecordAnalysis(const WardNames& wardNames, const SplitTownRules& splitTownRules,
                               const ConversionTable& conversionTable)
    : tables_{wardNames, splitTownRules, conversionTable} {}

bool RecordAnalysis::convertRecord(std::string_view record, services::PatternCopies cities,
                                   std::vector<services::TextEdit>& edits) const {
  edits.clear();
  if (cities.first == services::kNotFound) return false;
  for (std::size_t cityOffset = cities.first;;) {
    const std::size_t resumeOffset = analyse(record, cityOffset, edits);
    // A record that names 堺市 once has no more to find.
    if (!cities.more) break;
    cityOffset = services::findOffset(record, kCity, resumeOffset);
    if (cityOffset == services::kNotFound) break;
  }
  return !edits.empty();
}

bool RecordAnalysis::convertRecord(std::string& record) const {
  std::vector<services::TextEdit> edits;
  const bool converted = convertRecord(record, services::findCopies(record, kCity), edits);
  record = services::editedText(record, edits);
  return converted;
}

std::size_t RecordAnalysis::analyse(std::string_view record, std::size_t cityOffset,
                                    std::vector<services::TextEdit>& edits) const {
  std::size_t afterOffset = cityOffset + kCity.size();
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
