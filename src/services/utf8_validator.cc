/*
 * Checks UTF-8 that arrives in pieces: what one call leaves pending carries into the next, so a
 * character may span calls, and a failure is permanent.
 */
#include "services/utf8_validator.h"

#include <cstddef>
#include <cstring>

#include "services/utf8_sequence.h"

namespace kuwake::services {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Needs eight readable bytes at any alignment, hence the memcpy.
bool allAscii(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return (word & kHighBits) == 0;
}

}  // namespace

bool Utf8Validator::feed(std::string_view bytes) {
  if (failed_) return false;
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at != end) {
    if (pending_ == 0) {
      while (end - at >= 8 && allAscii(at)) at += 8;
      // The skip may have used up the input, leaving no byte to read.
      if (at == end) break;
      const auto byte = static_cast<unsigned char>(*at++);
      if (byte < 0x80) continue;
      const Utf8Lead lead = utf8Lead(byte);
      if (lead.length == 0) {
        failed_ = true;
        return false;
      }
      sawMultiByte_ = true;
      pending_ = static_cast<std::uint8_t>(lead.length - 1);
      nextLow_ = lead.secondLow;
      nextHigh_ = lead.secondHigh;
      continue;
    }
    const auto byte = static_cast<unsigned char>(*at++);
    if (byte < nextLow_ || byte > nextHigh_) {
      failed_ = true;
      return false;
    }
    --pending_;
    // Only the second byte's range depends on the lead; later ones take any continuation byte.
    nextLow_ = 0x80;
    nextHigh_ = 0xBF;
  }
  // With pending_ above 0, the input so far ends inside a character.
  return true;
}

}  // namespace kuwake::services
