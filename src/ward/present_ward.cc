#include "ward/present_ward.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "services/text/byte_text.h"
#include "ward/city_words.h"

namespace kuwake::ward {
namespace {

// Every pair of neighbouring bytes in the two ward texts, one bit per pair. A piece of two
// bytes or more of them begins with such a pair, so a remainder that begins with another
// pair names no ward and the two searches are skipped: nearly every town begins so.
class BytePairs {
 public:
  constexpr BytePairs() {
    for (const std::string_view text : {kTwoCharacterWardNames, kMiharaWard}) {
      for (std::size_t k = 0; k + 1 < text.size(); ++k) {
        const std::size_t pair = pairAt(text, k);
        bits_[pair / 64] |= std::uint64_t{1} << (pair % 64);
      }
    }
  }
  [[nodiscard]] constexpr bool beginsWithOne(std::string_view text) const {
    const std::size_t pair = pairAt(text, 0);
    return (bits_[pair / 64] >> (pair % 64) & 1) != 0;
  }

 private:
  static constexpr std::size_t pairAt(std::string_view text, std::size_t offset) {
    return std::size_t{static_cast<unsigned char>(text[offset])} << 8 |
           static_cast<unsigned char>(text[offset + 1]);
  }
  std::array<std::uint64_t, 65536 / 64> bits_{};
};

constexpr BytePairs kWardTextPairs;

}  // namespace

bool wardPresentIn(std::string_view remainder) {
  if (remainder.size() >= 2 && !kWardTextPairs.beginsWithOne(remainder)) return false;
  return services::findOffset(kTwoCharacterWardNames, services::leftBytes(remainder, 4)) !=
             services::kNotFound ||
         services::findOffset(kMiharaWard, services::leftBytes(remainder, 6)) != services::kNotFound;
}

}  // namespace kuwake::ward
