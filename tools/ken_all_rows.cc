#include "tools/ken_all_rows.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/text/byte_text.h"
#include "ward/city_words.h"

namespace kuwake::tools {
namespace {

// This file is compiled with -fexec-charset=CP932, so its Japanese literals are CP932.
static_assert(std::string_view("堺市") == ward::kCity, "compile tools/ with -fexec-charset=CP932");

constexpr std::size_t kKenAllColumns = 15;
constexpr std::string_view kCatchAllTown = "以下に掲載がない場合";
constexpr std::array<std::string_view, 2> kNoteOpens = {"（", "("};
constexpr std::array<std::string_view, 2> kNoteCloses = {"）", ")"};

// The 0-based offset of the first whole character of text, from offset from on, that is
// one of characters; npos for none. Walks by character so that a second byte never
// counts as the start of one.
std::size_t findCharacter(std::string_view text, std::size_t from,
                          const std::array<std::string_view, 2>& characters) {
  for (std::size_t offset = from; offset < text.size();
       offset += services::characterLength(text, offset)) {
    const std::string_view character = text.substr(offset, services::characterLength(text, offset));
    for (const std::string_view wanted : characters) {
      if (character == wanted) return offset;
    }
  }
  return std::string_view::npos;
}

// The town name without a note in parentheses (full-width or half-width) behind it,
// and whether that note stays open at the end of the field.
struct TownField {
  std::string_view town;
  bool noteOpen = false;
};

TownField cutNote(std::string_view townField) {
  const std::size_t open = findCharacter(townField, 0, kNoteOpens);
  if (open == std::string_view::npos) return {townField, false};
  return {townField.substr(0, open),
          findCharacter(townField, open, kNoteCloses) == std::string_view::npos};
}

// The fields of one CSV line, quotes removed and "" inside quotes taken as one ".
// Throws std::runtime_error for a quote left open or text behind a closing quote.
// Scanning bytes for '"' and ',' is safe: neither is ever the second byte of a CP932
// character.
std::vector<std::string> splitCsvLine(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  for (;;) {
    std::string field;
    if (pos < line.size() && line[pos] == '"') {
      ++pos;
      for (;;) {
        const std::size_t quote = line.find('"', pos);
        if (quote == std::string_view::npos) throw std::runtime_error("a quoted field is not closed");
        field.append(line.substr(pos, quote - pos));
        pos = quote + 1;
        if (pos < line.size() && line[pos] == '"') {
          field.push_back('"');
          ++pos;
          continue;
        }
        break;
      }
      if (pos < line.size() && line[pos] != ',') {
        throw std::runtime_error("text follows a closing quote");
      }
    } else {
      const std::size_t comma = line.find(',', pos);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      field.assign(line.substr(pos, end - pos));
      pos = end;
    }
    fields.push_back(std::move(field));
    if (pos >= line.size()) return fields;
    ++pos;  // the comma
  }
}

}  // namespace

std::optional<WardTown> SakaiTownReader::read(std::string_view line) {
  std::vector<std::string> fields = splitCsvLine(line);
  if (fields.size() != kKenAllColumns) {
    throw std::runtime_error("expected " + std::to_string(kKenAllColumns) +
                             " columns, the row has " + std::to_string(fields.size()));
  }
  const std::string& city = fields[7];
  const std::string& townField = fields[8];
  if (inNote_) {
    inNote_ = findCharacter(townField, 0, kNoteCloses) == std::string_view::npos;
    return std::nullopt;
  }
  if (!city.starts_with(ward::kCity)) return std::nullopt;
  const TownField cut = cutNote(townField);
  inNote_ = cut.noteOpen;
  if (cut.town.empty() || cut.town == kCatchAllTown) return std::nullopt;
  return WardTown{city.substr(ward::kCity.size()), std::string(cut.town)};
}

}  // namespace kuwake::tools
