#include "ward/present_ward.h"

#include "services/text/byte_text.h"
#include "ward/city_words.h"

namespace kuwake::ward {

bool wardPresentIn(std::string_view remainder) {
  if (remainder.size() >= 2 && !kWardTextPairs.holdsFirstPairOf(remainder)) return false;
  return services::findOffset(kTwoCharacterWardNames, services::leftBytes(remainder, 4)) !=
             services::kNotFound ||
         services::findOffset(kMiharaWard, services::leftBytes(remainder, 6)) != services::kNotFound;
}

}  // namespace kuwake::ward
