#include "ward/record_analysis.h"

#include <string_view>

#include "services/byte_text.h"
#include "ward/address_characters.h"
#include "ward/city_words.h"
#include "ward/present_ward.h"

namespace kuwake::ward {

RecordAnalysis::RecordAnalysis(const WardNames& wardNames, const SplitTownRules& splitTownRules,
                               const ConversionTable& conversionTable)
    : tables_{wardNames, splitTownRules, conversionTable} {}

bool RecordAnalysis::convertRecord(std::string& record, services::PatternCopies cities,
                                   std::vector<services::TextEdit>* edits) const {
  bool recordConverted = false;
  if (cities.first == services::kNotFound) return false;
  const std::size_t givenSize = record.size();
  for (std::size_t cityOffset = cities.first;;) {
    const std::size_t editsBefore = edits != nullptr ? edits->size() : 0;
    // The record has grown by the wards inserted so far, all before cityOffset.
    const std::size_t grown = record.size() - givenSize;
    const std::size_t resumeOffset = analyse(record, cityOffset, recordConverted, edits);
    if (edits != nullptr && edits->size() > editsBefore) edits->back().offset -= grown;
    // The analysis changes nothing from resumeOffset on, where the record goes on as given:
    // a record that names 堺市 once has no more to find.
    if (!cities.more) break;
    cityOffset = services::findOffset(record, kCity, resumeOffset);
    if (cityOffset == services::kNotFound) break;
  }
  return recordConverted;
}

bool RecordAnalysis::convertRecord(std::string& record) const {
  return convertRecord(record, services::findCopies(record, kCity));
}

std::size_t RecordAnalysis::analyse(std::string& record, std::size_t cityOffset,
                                    bool& recordConverted,
                                    std::vector<services::TextEdit>* edits) const {
  std::size_t afterOffset = cityOffset + kCity.size();
  std::string_view remainder = std::string_view(record).substr(afterOffset);
  // The separators stay in the record; they are only stepped over.
  while (!remainder.empty() && isSeparator(remainder.front())) {
    remainder.remove_prefix(1);
    ++afterOffset;
  }

  if (wardPresentIn(remainder)) return afterOffset;

  if (services::leftBytes(remainder, kMiharaTown.size()) == kMiharaTown) {
    services::overwriteBytes(record, afterOffset, kMiharaWard.size(), kMiharaWard);
    recordConverted = true;
    if (edits != nullptr) {
      edits->push_back({afterOffset, kMiharaTown.size(), std::string(kMiharaWard)});
    }
    return afterOffset + kMiharaWard.size();
  }

  const std::size_t sizeBefore = record.size();
  const std::size_t resumeOffset = assignWard(tables_, record, cityOffset, remainder, recordConverted);
  // The one change town lookup makes: the ward, right after 堺市.
  if (edits != nullptr && record.size() > sizeBefore) {
    const std::size_t wardOffset = cityOffset + kCity.size();
    edits->push_back({wardOffset, 0, record.substr(wardOffset, record.size() - sizeBefore)});
  }
  return resumeOffset;
}

}  // namespace kuwake::ward
