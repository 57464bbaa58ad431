#include "ward/present_ward.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "services/text/byte_text.h"
#include "ward/city_words.h"

namespace kuwake::ward {
namespace {

constexpr std::size_t kPieceBytes = 4;

std::uint32_t pieceAt(std::string_view text) {
  std::uint32_t piece;
  std::memcpy(&piece, text.data(), sizeof piece);
  return piece;
}

// The four-byte pieces of the six two-character ward names, each in a bucket of its own
// chosen by a multiply, so that whether four bytes are one of them takes one compare. A
// bucket without a piece holds one that is, so that nothing else ever equals it.
class WardNamePieces {
 public:
  static constexpr std::size_t kBucketBits = 6;

  constexpr WardNamePieces() {
    // The first multiplier from the golden ratio on that gives every piece its own bucket.
    for (multiplier_ = 0x9E3779B1;; multiplier_ += 2) {
      if (fill()) return;
    }
  }

  [[nodiscard]] constexpr bool holds(std::uint32_t piece) const {
    return buckets_[bucketOf(piece)] == piece;
  }

 private:
  [[nodiscard]] constexpr std::size_t bucketOf(std::uint32_t piece) const {
    return static_cast<std::uint32_t>(piece * multiplier_) >> (32 - kBucketBits);
  }
  [[nodiscard]] static constexpr std::uint32_t pieceOf(std::size_t offset) {
    return std::bit_cast<std::uint32_t>(std::array<char, kPieceBytes>{
        kTwoCharacterWardNames[offset], kTwoCharacterWardNames[offset + 1],
        kTwoCharacterWardNames[offset + 2], kTwoCharacterWardNames[offset + 3]});
  }
  // Whether every piece found a bucket of its own (an equal piece shares it).
  constexpr bool fill() {
    std::array<bool, std::size_t{1} << kBucketBits> taken{};
    buckets_.fill(pieceOf(0));
    for (std::size_t offset = 0; offset + kPieceBytes <= kTwoCharacterWardNames.size(); ++offset) {
      const std::uint32_t piece = pieceOf(offset);
      const std::size_t bucket = bucketOf(piece);
      if (taken[bucket] && buckets_[bucket] != piece) return false;
      taken[bucket] = true;
      buckets_[bucket] = piece;
    }
    return true;
  }

  std::uint32_t multiplier_ = 0;
  std::array<std::uint32_t, std::size_t{1} << kBucketBits> buckets_{};
};

constexpr WardNamePieces kWardNamePieces;

}  // namespace

bool wardPresentIn(std::string_view remainder) {
  if (remainder.size() >= 2 && !kWardTextPairs.holdsFirstPairOf(remainder)) return false;
  // Six bytes or more, as nearly every remainder: its first four against the pieces of the
  // names, its first six against the whole of 美原区.
  static_assert(kMiharaWard.size() == 6);
  if (remainder.size() >= kMiharaWard.size()) {
    return kWardNamePieces.holds(pieceAt(remainder)) ||
           remainder.substr(0, kMiharaWard.size()) == kMiharaWard;
  }
  return services::findOffset(kTwoCharacterWardNames, services::leftBytes(remainder, 4)) !=
             services::kNotFound ||
         services::findOffset(kMiharaWard, services::leftBytes(remainder, 6)) != services::kNotFound;
}

}  // namespace kuwake::ward
