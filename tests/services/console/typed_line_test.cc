#include "services/console/typed_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kuwake::services::console_io {
namespace {

// The lines gathered one after another from input, until it ends.
std::vector<std::string> linesOf(std::string_view input, std::size_t maxBytes) {
  std::vector<std::string> lines;
  const auto nextByte = [&input](char& byte) {
    if (input.empty()) return false;
    byte = input.front();
    input.remove_prefix(1);
    return true;
  };
  while (const std::optional<std::string> line = gatherLine(maxBytes, nextByte)) {
    lines.push_back(*line);
  }
  return lines;
}

TEST(GatherLine, TakesALineWithoutItsEnd) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string_view input;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"ab\r\ncd\n", {"ab", "cd"}},
      {"ab\ncd", {"ab", "cd"}},                // a last line without "\n" still counts
      {"a\rb\r\r\n", {"a\rb\r"}},              // only the "\r" right before "\n" goes
      {"0123456789\nx\n", {"01234567", "x"}},  // the rest of a long line is dropped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(linesOf(c.input, 2), c.lines) << c.input;
  }
}

}  // namespace
}  // namespace kuwake::services::console_io
