/*
 * Cuts the line at each comma, then takes off one enclosing pair of quotes; the text after the
 * last comma is a field too, so an empty line gives one empty field.
 */
#include "ward/table_text.h"

namespace kuwake::ward {

std::vector<std::string_view> splitTableLine(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    std::string_view field = line.substr(0, comma);
    // The size test keeps a lone quote from counting as both ends.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
      field = field.substr(1, field.size() - 2);
    }
    fields.push_back(field);
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

}  // namespace kuwake::ward
