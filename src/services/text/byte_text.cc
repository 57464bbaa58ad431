#include "services/text/byte_text.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "services/failure.h"
#include "services/text/byte_blocks.h"

namespace kuwake::services {

std::size_t findOffset(std::string_view text, std::string_view pattern, std::size_t fromOffset) {
  if (fromOffset >= text.size() || text.size() < pattern.size()) return kNotFound;
  if (pattern.empty()) return fromOffset;
  // The offsets where a copy could begin: from fromOffset to lastCandidate.
  const std::size_t lastCandidate = text.size() - pattern.size();
  std::size_t offset = fromOffset;
  if (offset > lastCandidate) return kNotFound;
  const char* bytes = text.data();
  const PatternBlocks blocks(pattern);
  if (text.size() >= kBlockBytes + pattern.size() - 1) {
    // Sixteen offsets at a time; bit k of candidates: offset blockStart + k.
    const auto firstMatch = [&](std::size_t blockStart, unsigned candidates) -> std::size_t {
      for (; candidates != 0; candidates &= candidates - 1) {
        const std::size_t at = blockStart + static_cast<std::size_t>(std::countr_zero(candidates));
        if (blocks.matchesAt(bytes + at)) return at;
      }
      return kNotFound;
    };
    for (; offset + (kBlockBytes - 1) < lastCandidate; offset += kBlockBytes) {
      if (const unsigned candidates = blocks.candidatesAt(bytes + offset); candidates != 0) {
        if (const std::size_t found = firstMatch(offset, candidates); found != kNotFound) {
          return found;
        }
      }
    }
    // The last block ends at lastCandidate, so that it reads no byte past the text; its
    // offsets before `offset` were ruled out already or lie before fromOffset.
    const std::size_t blockStart = lastCandidate - (kBlockBytes - 1);
    return firstMatch(blockStart,
                      blocks.candidatesAt(bytes + blockStart) & (~0U << (offset - blockStart)));
  }
  for (; offset <= lastCandidate; ++offset) {
    if (blocks.matchesAt(bytes + offset)) return offset;
  }
  return kNotFound;
}

void findCopies(std::string_view text, std::string_view pattern, std::vector<std::size_t>& offsets) {
  offsets.clear();
  if (pattern.empty()) return;
  for (std::size_t at = findOffset(text, pattern); at != kNotFound; at = findOffset(text, pattern, at + 1)) {
    offsets.push_back(at);
  }
}

int compareText(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned char, which is the rule for CP932 bytes.
  return a.compare(b);
}

std::string_view leftBytes(std::string_view text, std::size_t count) {
  return text.substr(0, std::min(count, text.size()));
}

void overwriteBytes(std::string& text, std::size_t offset, std::size_t count,
                    std::string_view replacement) {
  if (offset >= text.size()) throw Failure::fatal(error::kInvalidArgument);
  const std::size_t n = std::min({count, replacement.size(), text.size() - offset});
  text.replace(offset, n, replacement.substr(0, n));
}

}  // namespace kuwake::services
