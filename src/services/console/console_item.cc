#include "services/console/console_item.h"

namespace kuwake::services {
namespace {

std::string_view withoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

}  // namespace

std::optional<std::string> parseConsoleItem(std::string_view line) {
  const auto first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string{};
  std::string_view rest = line.substr(first);
  if (rest.front() == '"') {
    rest.remove_prefix(1);
    const auto close = rest.find('"');
    if (close == std::string_view::npos) return std::string(withoutTrailingBlanks(rest));
    const std::string_view after = rest.substr(close + 1);
    const auto next = after.find_first_not_of(' ');
    if (next != std::string_view::npos) return std::nullopt;  // anything after the quote
    return std::string(rest.substr(0, close));
  }
  if (rest.find_first_of(",:") != std::string_view::npos) return std::nullopt;
  return std::string(withoutTrailingBlanks(rest));
}

std::string_view inputAgainMessage() { return "もう一度入力してください"; }

}  // namespace kuwake::services
