// Taking one item apart from a line typed at the console: blanks around it dropped, an
// item in double quotes taken as it stands, and a comma or colon outside quotes meaning a
// second item, which the one-item input rejects with the input-again message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kuwake::services {

// The single item of line, or nothing when the line is malformed or holds further items.
[[nodiscard]] std::optional<std::string> parseConsoleItem(std::string_view line);

// "もう一度入力してください", printed before a one-item input asks again.
[[nodiscard]] std::string_view inputAgainMessage();

}  // namespace kuwake::services
