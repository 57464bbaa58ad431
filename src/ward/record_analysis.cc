#include "ward/record_analysis.h"

#include <string_view>

#include "services/text/byte_text.h"
#include "ward/address_characters.h"
#include "ward/city_words.h"
#include "ward/present_ward.h"

namespace kuwake::ward {

RecordAnalysis::RecordAnalysis(const WardNames& wardNames, const SplitTownRules& splitTownRules,
                               const ConversionTable& conversionTable)
    : tables_{wardNames, splitTownRules, conversionTable} {}

bool RecordAnalysis::convertRecord(std::string& record, services::PatternCopies cities,
                                   AnalysisWatcher* watcher) const {
  bool recordConverted = false;
  if (cities.first == services::kNotFound) return false;
  for (std::size_t cityOffset = cities.first;;) {
    if (watcher != nullptr) watcher->beforeAnalysis(record);
    const std::size_t resumeOffset = analyse(record, cityOffset, recordConverted);
    if (watcher != nullptr) watcher->afterAnalysis(record, cityOffset);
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
                                    bool& recordConverted) const {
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
    return afterOffset + kMiharaWard.size();
  }

  return assignWard(tables_, record, cityOffset, remainder, recordConverted);
}

}  // namespace kuwake::ward
