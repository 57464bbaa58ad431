// Test text helper: tests are written in UTF-8, the program speaks CP932.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kuwake::testing {

// The CP932 bytes of a UTF-8 text; aborts the test program on text CP932 cannot hold.
[[nodiscard]] std::string cp932(std::string_view utf8);
// The UTF-8 text of CP932 bytes.
[[nodiscard]] std::string utf8(std::string_view cp932Bytes);
// glibc's CP932 of a UTF-8 text, none when it refuses: the reference for the program's own.
[[nodiscard]] std::optional<std::string> iconvCp932(std::string_view utf8Text);

}  // namespace kuwake::testing
