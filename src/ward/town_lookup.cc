#include "ward/town_lookup.h"

#include <algorithm>
#include <array>
#include <bit>

#include "services/text/byte_blocks.h"
#include "services/text/byte_text.h"
#include "ward/address_characters.h"
#include "ward/city_words.h"

namespace kuwake::ward {
namespace {

// What a byte at the start of a character says about the town name it stands in.
enum class TownByte : unsigned char { kOneByteCharacter, kLeadByte, kDigitLeadByte, kEnd };

// Separators and half-width digits end the name; a lead byte begins a two-byte character,
// and 0x82 may begin a full-width digit.
constexpr std::array<TownByte, 256> kTownBytes = [] {
  std::array<TownByte, 256> bytes{};
  for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
    if (services::isLeadByte(static_cast<unsigned char>(byte))) bytes[byte] = TownByte::kLeadByte;
    if (isSeparator(static_cast<char>(byte)) || (byte >= '0' && byte <= '9')) {
      bytes[byte] = TownByte::kEnd;
    }
  }
  bytes[0x82] = TownByte::kDigitLeadByte;
  return bytes;
}();

// The bytes of a block as signed numbers, whatever the signedness of char, for the
// compares; as unsigned ones for the sums, which wrap.
using SignedBlock = services::BlockMask;
using UnsignedBlock = unsigned char __attribute__((vector_size(services::kBlockBytes)));

SignedBlock filled(unsigned char byte) { return SignedBlock{} + static_cast<signed char>(byte); }

// Where each byte of bytes lies in from to to: moved so that from becomes the least
// signed byte, the range takes one compare.
SignedBlock inRange(SignedBlock bytes, unsigned char from, unsigned char to) {
  const UnsignedBlock moved =
      std::bit_cast<UnsignedBlock>(bytes) + static_cast<unsigned char>(0x80 - from);
  return std::bit_cast<SignedBlock>(moved) <
         filled(static_cast<unsigned char>(0x80 + (to - from) + 1));
}

// What one block says about a town that begins at its first byte.
struct TownBlock {
  // Bit k, for each even k below 16, set unless the two bytes at k are a lead byte and
  // its trail byte that do not spell a full-width digit: up to the first set bit, the
  // town takes in two-byte characters.
  unsigned stops;
  // Bit k set where a character at k would end the town: a separator or a digit.
  unsigned ends;
};

// Reads 17 bytes from at.
TownBlock townBlockAt(const char* at) {
  const auto bytes = std::bit_cast<SignedBlock>(services::loadBlock(at));
  const auto next = std::bit_cast<SignedBlock>(services::loadBlock(at + 1));
  const SignedBlock lead = inRange(bytes, 0x81, 0x9F) | inRange(bytes, 0xE0, 0xFC);
  const SignedBlock fullWidthDigit = (bytes == filled(0x82)) & inRange(next, 0x4F, 0x58);
  // The half-width digits and ':' are one range; ' ' and ',' the other separators.
  static_assert(kSeparators == " ,:" && ':' == '9' + 1);
  const SignedBlock end = inRange(bytes, '0', ':') | (bytes == filled(' ')) |
                          (bytes == filled(',')) | fullWidthDigit;
  constexpr unsigned kEvenBits = 0x5555;
  return {~services::bitsOf(lead & ~fullWidthDigit) & kEvenBits, services::bitsOf(end)};
}

}  // namespace

std::string_view cutTownName(std::string_view remainder) {
  const std::size_t size = remainder.size();
  std::size_t offset = 0;
  // Nearly every town is a few two-byte characters: one block settles where the walk below
  // need begin, at the first character that is not one of them.
  if (size > services::kBlockBytes) {
    const TownBlock block = townBlockAt(remainder.data());
    if (block.stops == 0) {
      offset = services::kBlockBytes;
    } else {
      offset = static_cast<std::size_t>(std::countr_zero(block.stops));
      if ((block.ends >> offset & 1) != 0) return std::string_view(remainder.data(), offset);
    }
  }
  // The digit and separator tests of digitAt and isSeparator, one table look per character,
  // the two-byte characters that make up nearly every town taken in a loop of their own.
  while (offset + 1 < size) {
    // A run of two-byte characters in the fewest steps: a bound, a look and a move each.
    const std::size_t last = size - 1;
    while (offset < last && kTownBytes[static_cast<unsigned char>(remainder[offset])] ==
                                TownByte::kLeadByte) {
      offset += 2;
    }
    if (offset >= last) break;
    const TownByte kind = kTownBytes[static_cast<unsigned char>(remainder[offset])];
    if (kind == TownByte::kOneByteCharacter) {
      ++offset;
    } else if (kind == TownByte::kEnd ||
               // Full-width digits are the lead byte 0x82 with a trail byte from 0x4F to 0x58.
               static_cast<unsigned char>(remainder[offset + 1] - 0x4F) <= 0x58 - 0x4F) {
      return std::string_view(remainder.data(), offset);
    } else {
      offset += 2;
    }
  }
  // The last byte counts alone, even a lead byte with nothing after it, unless it ends
  // the name.
  if (offset < size && kTownBytes[static_cast<unsigned char>(remainder[offset])] != TownByte::kEnd) {
    ++offset;
  }
  return std::string_view(remainder.data(), offset);
}

std::size_t findTableWardNumber(const ConversionTable& table, std::string_view townName,
                                std::string_view remainder) {
  return remainder.size() >= ConversionTable::kKeyBytes
             ? table.findWardNumberOfLeading(remainder, townName.size())
             : table.findWardNumber(townName);
}

std::optional<std::string_view> findTableWard(const WardTables& tables,
                                              std::string_view townName,
                                              std::string_view remainder) {
  return tables.wardNames.wardName(
      findTableWardNumber(tables.conversionTable, townName, remainder));
}

std::size_t assignWard(const WardTables& tables, std::size_t cityOffset,
                       std::string_view remainder, std::vector<services::TextEdit>& edits) {
  const std::string_view townName = cutTownName(remainder);
  std::optional<std::string_view> wardName =
      findSplitTownWard(tables.splitTownRules, townName, remainder);
  if (!wardName) wardName = findTableWard(tables, townName, remainder);
  return insertWard(cityOffset, townName, wardName, edits);
}

std::size_t insertWard(std::size_t cityOffset, std::string_view townName,
                       std::optional<std::string_view> wardName,
                       std::vector<services::TextEdit>& edits) {
  if (!wardName) return resumeOffsetWithoutWard(cityOffset, townName);
  const std::size_t wardOffset = cityOffset + kCity.size();
  edits.push_back({wardOffset, 0, *wardName});
  return wardOffset;
}

}  // namespace kuwake::ward
