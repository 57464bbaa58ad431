#include "services/byte_text.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "services/byte_blocks.h"
#include "services/failure.h"

namespace kuwake::services {

std::size_t findBytes(std::size_t start, std::string_view text, std::string_view pattern) {
  if (start < 1) throw Failure::fatal(error::kInvalidArgument);
  if (text.empty() || start > text.size() || text.size() < pattern.size()) return 0;
  if (pattern.empty()) return start;
  // 0-based offsets where a match could begin: from start - 1 to lastCandidate.
  const std::size_t lastCandidate = text.size() - pattern.size();
  std::size_t offset = start - 1;
  if (offset > lastCandidate) return 0;
  const char* bytes = text.data();
  const PatternBlocks blocks(pattern);
  if (text.size() >= kBlockBytes + pattern.size() - 1) {
    // Sixteen offsets at a time; bit k of candidates: offset blockStart + k.
    const auto firstMatch = [&](std::size_t blockStart, unsigned candidates) -> std::size_t {
      for (; candidates != 0; candidates &= candidates - 1) {
        const std::size_t at = blockStart + static_cast<std::size_t>(std::countr_zero(candidates));
        if (blocks.matchesAt(bytes + at)) return at + 1;
      }
      return 0;
    };
    for (; offset + (kBlockBytes - 1) < lastCandidate; offset += kBlockBytes) {
      if (const unsigned candidates = blocks.candidatesAt(bytes + offset); candidates != 0) {
        if (const std::size_t position = firstMatch(offset, candidates)) return position;
      }
    }
    // The last block ends at lastCandidate, so that it reads no byte past the text; its
    // offsets before `offset` were ruled out already or lie before start.
    const std::size_t blockStart = lastCandidate - (kBlockBytes - 1);
    return firstMatch(blockStart,
                      blocks.candidatesAt(bytes + blockStart) & (~0U << (offset - blockStart)));
  }
  for (; offset <= lastCandidate; ++offset) {
    if (blocks.matchesAt(bytes + offset)) return offset + 1;
  }
  return 0;
}

int compareText(std::string_view a, std::string_view b) {
  // char_traits<char> compares as unsigned char, which is the rule for CP932 bytes.
  return a.compare(b);
}

std::string_view leftBytes(std::string_view text, std::size_t count) {
  return text.substr(0, std::min(count, text.size()));
}

std::string_view rightBytes(std::string_view text, std::size_t count) {
  return text.substr(text.size() - std::min(count, text.size()));
}

void overwriteBytes(std::string& text, std::size_t start, std::size_t count,
                    std::string_view replacement) {
  if (start < 1 || start > text.size()) throw Failure::fatal(error::kInvalidArgument);
  const std::size_t n = std::min({count, replacement.size(), text.size() - start + 1});
  text.replace(start - 1, n, replacement.substr(0, n));
}

}  // namespace kuwake::services
