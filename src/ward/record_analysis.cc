#include "ward/record_analysis.h"

#include <array>
#include <string_view>

#include "services/byte_text.h"
#include "ward/address_characters.h"
#include "ward/city_words.h"

namespace kuwake::ward {
namespace {

// The bytes that stand anywhere in the texts a present ward is searched in. A remainder
// that begins with any other byte is no piece of them, and the two searches are skipped:
// most towns begin with such a byte.
constexpr std::array<bool, 256> kWardTextBytes = [] {
  std::array<bool, 256> bytes{};
  for (const char byte : kTwoCharacterWardNames) bytes[static_cast<unsigned char>(byte)] = true;
  for (const char byte : kMiharaWard) bytes[static_cast<unsigned char>(byte)] = true;
  return bytes;
}();

}  // namespace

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

  // Searched at every byte offset, so pieces such as 区中, 北 or 美原 count as a ward too,
  // and so does an empty remainder.
  const bool wardPresent =
      (remainder.empty() || kWardTextBytes[static_cast<unsigned char>(remainder.front())]) &&
      (services::findBytes(1, kTwoCharacterWardNames, services::leftBytes(remainder, 4)) != 0 ||
       services::findBytes(1, kMiharaWard, services::leftBytes(remainder, 6)) != 0);
  if (wardPresent) return afterPosition - 1;

  if (services::compareText(services::leftBytes(remainder, 6), kMiharaTown) == 0) {
    services::overwriteBytes(record, afterPosition, kMiharaWard.size(), kMiharaWard);
    recordConverted = true;
    return afterPosition + 5;
  }

  return assignWard(tables_, record, position, remainder, recordConverted);
}

}  // namespace kuwake::ward
