// The built-in tables are written in the program as lines of comma-separated text, read
// into their tables once at start-up. This splits one such line into its fields.
#pragma once

#include <string_view>
#include <vector>

namespace kuwake::ward {

// The fields of line between its commas; a field written in double quotes ("" for an
// empty text) is taken without them. The views look into line. Neither byte can be the
// second byte of a CP932 character, so a byte search finds them.
[[nodiscard]] std::vector<std::string_view> splitTableLine(std::string_view line);

}  // namespace kuwake::ward
