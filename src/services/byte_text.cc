#include "services/byte_text.h"

#include <algorithm>
#include <cstring>

#include "services/failure.h"

namespace kuwake::services {

std::size_t findBytes(std::size_t start, std::string_view text, std::string_view pattern) {
  if (start < 1) throw Failure::fatal(error::kInvalidArgument);
  if (text.empty() || start > text.size() || text.size() < pattern.size()) return 0;
  if (pattern.empty()) return start;
  // Stops only at copies of the pattern's last byte. In CP932 text that is a trail byte,
  // spread over 188 values, where a first byte is one of a few dozen lead bytes: the
  // first byte of 堺 starts a great many other kanji.
  const std::size_t before = pattern.size() - 1;
  std::size_t offset = start - 1 + before;  // where the pattern's last byte would stand
  while (offset < text.size()) {
    const void* hit = std::memchr(text.data() + offset, pattern.back(), text.size() - offset);
    if (hit == nullptr) return 0;
    offset = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    // The patterns are a few bytes long: a plain loop beats a call to memcmp.
    const char* candidate = text.data() + offset - before;
    std::size_t same = 0;
    while (same < before && candidate[same] == pattern[same]) ++same;
    if (same == before) return offset - before + 1;
    ++offset;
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
