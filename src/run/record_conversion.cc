#include "run/record_conversion.h"

#include "ward/city_words.h"

namespace kuwake::run {
namespace {

constexpr std::string_view kUtf8City = "\xE5\xA0\xBA\xE5\xB8\x82";  // 堺市
// The byte search finds 堺市 across characters too: a character whose second byte is 0x8D
// (the first byte of 堺), then 芬 (0xE4 0x8E), then "s" (0x73). A UTF-8 record with 芬s in it
// may therefore name 堺市 as CP932 sees it, and is seen so.
constexpr std::string_view kUtf8CityAcrossCharacters = "\xE8\x8A\xAC" "s";

}  // namespace

RecordConversion::RecordConversion(const ward::RecordAnalysis& analysis,
                                   services::TextEncoding encoding)
    : analysis_(analysis),
      utf8_(encoding == services::TextEncoding::kUtf8),
      city_(utf8_ ? kUtf8City : ward::kCity) {}

std::optional<bool> RecordConversion::convert(std::string_view record,
                                              services::PatternCopies cities) {
  std::string_view cp932 = record;
  ward::AnalysisWatcher* watcher = nullptr;
  if (utf8_) {
    cp932 = seeAsCp932(record, cities);
    watcher = &edits_;
  }
  if (cities.first == services::kNotFound) return std::nullopt;
  record_.assign(cp932);
  // One call for both encodings: the compiler then builds the CP932 path as if it were alone.
  const bool converted = analysis_.convertRecord(record_, cities, watcher);
  output_ = record_;  // taken after the analysis, which may have moved the record's bytes
  if (utf8_) output_ = takeEditsOver(record, converted);
  return converted;
}

std::string_view RecordConversion::seeAsCp932(std::string_view record,
                                              services::PatternCopies& cities) {
  if (cities.first == services::kNotFound &&
      services::findOffset(record, kUtf8CityAcrossCharacters) == services::kNotFound) {
    return record;
  }
  utf8Record_.assign(record);
  cities = services::findCopies(utf8Record_.cp932(), ward::kCity);
  edits_.start(utf8Record_.cp932().size());
  return utf8Record_.cp932();
}

std::string_view RecordConversion::takeEditsOver(std::string_view record, bool converted) {
  if (!converted) return record;
  edited_.clear();
  utf8Record_.appendEdited(edited_, edits_.edits());
  return edited_;
}

}  // namespace kuwake::run
