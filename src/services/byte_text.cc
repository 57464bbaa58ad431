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
  const std::size_t last = pattern.size() - 1;
  const auto matchesAt = [&](std::size_t at) {
    // The patterns are a few bytes long: a plain loop beats a call to memcmp.
    for (std::size_t k = 0; k < pattern.size(); ++k) {
      if (bytes[at + k] != pattern[k]) return false;
    }
    return true;
  };
  // Sixteen offsets at a time, kept only where both the pattern's first and its last byte
  // stand: in CP932 text either byte alone recurs in many other characters (the first byte
  // of 堺 leads a great many kanji), the pair at the pattern's distance almost never.
  if (text.size() >= kBlockBytes + last) {
    const Block firstBytes = filledBlock(pattern.front());
    const Block lastBytes = filledBlock(pattern.back());
    // Bit k: offset blockStart + k is a candidate.
    const auto candidatesAt = [&](std::size_t blockStart) {
      return bitsOf((loadBlock(bytes + blockStart) == firstBytes) &
                    (loadBlock(bytes + blockStart + last) == lastBytes));
    };
    const auto firstMatch = [&](std::size_t blockStart, unsigned candidates) -> std::size_t {
      for (; candidates != 0; candidates &= candidates - 1) {
        const std::size_t at = blockStart + static_cast<std::size_t>(std::countr_zero(candidates));
        if (matchesAt(at)) return at + 1;
      }
      return 0;
    };
    for (; offset + (kBlockBytes - 1) < lastCandidate; offset += kBlockBytes) {
      if (const unsigned candidates = candidatesAt(offset); candidates != 0) {
        if (const std::size_t position = firstMatch(offset, candidates)) return position;
      }
    }
    // The last block ends at lastCandidate, so that it reads no byte past the text; its
    // offsets before `offset` were ruled out already or lie before start.
    const std::size_t blockStart = lastCandidate - (kBlockBytes - 1);
    return firstMatch(blockStart, candidatesAt(blockStart) & (~0U << (offset - blockStart)));
  }
  for (; offset <= lastCandidate; ++offset) {
    if (matchesAt(offset)) return offset + 1;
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
