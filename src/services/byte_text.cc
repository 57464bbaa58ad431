#include "services/byte_text.h"

#include <algorithm>

#include "services/failure.h"

namespace kuwake::services {

std::size_t findBytes(std::size_t start, std::string_view text, std::string_view pattern) {
  if (start < 1) throw Failure::fatal(error::kInvalidArgument);
  if (text.empty() || start > text.size() || text.size() < pattern.size()) return 0;
  if (pattern.empty()) return start;
  const std::size_t offset = text.find(pattern, start - 1);
  return offset == std::string_view::npos ? 0 : offset + 1;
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
