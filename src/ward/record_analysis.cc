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

std::size_t RecordAnalysis::analyse(std::string& record, std::size_t position,
                                    bool& recordConverted) const {
  std::size_t afterPosition = position + 4;
  std::string_view remainder = std::string_view(record).substr(afterPosition - 1);
  // The separators stay in the record; they are only stepped over.
  while (!remainder.empty() && isSeparator(remainder.front())) {
    remainder.remove_prefix(1);
    ++afterPosition;
  }

  if (wardPresentIn(remainder)) return afterPosition - 1;

  if (services::leftBytes(remainder, 6) == kMiharaTown) {
    services::overwriteBytes(record, afterPosition, kMiharaWard.size(), kMiharaWard);
    recordConverted = true;
    return afterPosition + 5;
  }

  return assignWard(tables_, record, position, remainder, recordConverted);
}

}  // namespace kuwake::ward
