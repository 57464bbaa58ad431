// Whether the text after 堺市 already names a ward. The test is byte-wise: the remainder's
// first four bytes standing anywhere in the six two-character ward names, or its first six
// anywhere in 美原区, count as a ward, so pieces such as 区中, 北 or 美原 count too, and so
// does an empty remainder.
#pragma once

#include <string_view>

#include "ward/byte_pair_set.h"
#include "ward/city_words.h"

namespace kuwake::ward {

// Every pair of neighbouring bytes in the ward names: a piece of two bytes or more of them
// begins with one, so a remainder of two bytes or more that begins otherwise names no ward.
inline constexpr BytePairSet kWardTextPairs = [] {
  BytePairSet pairs;
  pairs.addEveryPairOf(kTwoCharacterWardNames);
  pairs.addEveryPairOf(kMiharaWard);
  return pairs;
}();

// remainder: the record after 堺市 and the separators that follow it.
[[nodiscard]] bool wardPresentIn(std::string_view remainder);

}  // namespace kuwake::ward
