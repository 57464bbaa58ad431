/*
 * Fills the ward names by number from one comma-separated line, cut by splitTableLine. The names
 * are views into that line's literal, which lasts as long as the program.
 */
#include "ward/ward_names.h"

#include <vector>

#include "ward/city_words.h"
#include "ward/table_text.h"

namespace kuwake::ward {
namespace {

// The literal below is CP932 only when this file is compiled with -fexec-charset=CP932.
static_assert(std::string_view("堺市") == kCity, "compile ward/ with -fexec-charset=CP932");

// The order is the ward number: the first field becomes names[1].
constexpr std::string_view kWardNamesLine = "堺区,中区,東区,西区,南区,北区,美原区";

}  // namespace

std::optional<std::string_view> WardNames::wardName(std::size_t wardNumber) const {
  if (wardNumber < 1 || wardNumber > kWardCount) return std::nullopt;
  return names[wardNumber];
}

WardNames builtInWardNames() {
  const std::vector<std::string_view> fields = splitTableLine(kWardNamesLine);
  WardNames wardNames;
  // fields is indexed unchecked, so the line must hold at least seven fields. names[0] is left
  // empty.
  for (std::size_t number = 1; number <= WardNames::kWardCount; ++number) {
    wardNames.names[number] = fields[number - 1];
  }
  return wardNames;
}

}  // namespace kuwake::ward
