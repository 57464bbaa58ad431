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
  if (utf8_) return convertUtf8(record, cities);
  if (cities.first == services::kNotFound) return std::nullopt;
  record_.assign(record);
  const bool converted = analysis_.convertRecord(record_, cities);
  output_ = record_;  // taken after the analysis, which may have moved the record's bytes
  return converted;
}

std::optional<bool> RecordConversion::convertUtf8(std::string_view record,
                                                  services::PatternCopies cities) {
  if (cities.first == services::kNotFound &&
      services::findOffset(record, kUtf8CityAcrossCharacters) == services::kNotFound) {
    return std::nullopt;
  }
  utf8Record_.assign(record);
  record_.assign(utf8Record_.cp932());
  const services::PatternCopies cp932Cities = services::findCopies(record_, ward::kCity);
  if (cp932Cities.first == services::kNotFound) return std::nullopt;
  edits_.clear();
  const bool converted = analysis_.convertRecord(record_, cp932Cities, &edits_);
  output_ = record;
  if (converted) {
    edited_.clear();
    utf8Record_.appendEdited(edited_, edits_);
    output_ = edited_;
  }
  return converted;
}

}  // namespace kuwake::run
