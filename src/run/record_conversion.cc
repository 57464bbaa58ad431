#include "run/record_conversion.h"

#include "ward/city_words.h"

namespace kuwake::run {
namespace {

constexpr std::string_view kUtf8City = "\xE5\xA0\xBA\xE5\xB8\x82";  // 堺市
// The byte search finds 堺市 across characters too: a character whose second byte is 0x8D
// (the first byte of 堺), then 芬 (0xE4 0x8E), then "s" (0x73). A UTF-8 record with 芬s in it
// may therefore name 堺市 as CP932 sees it, and is seen so.
constexpr std::string_view kUtf8CityAcrossCharacters = "\xE8\x8A\xAC" "s";

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Where to begin seeing a UTF-8 record as CP932 so that the view holds every 堺市 that the
// view of the whole record holds: at the start of the character before the first mark,
// which 芬s needs. Every byte that is not a continuation byte begins a character of the
// view, and so does one that follows three continuation bytes, which no sequence holds.
std::size_t viewStart(std::string_view record, std::size_t firstMark) {
  if (firstMark == 0) return 0;
  std::size_t start = firstMark - 1;
  while (start > 0 && firstMark - start < 4 && isContinuationByte(record[start])) --start;
  return isContinuationByte(record[start]) && start > 0 ? firstMark - 1 : start;
}

}  // namespace

RecordConversion::RecordConversion(const ward::RecordAnalysis& analysis,
                                   services::TextEncoding encoding)
    : analysis_(analysis),
      marks_(encoding == services::TextEncoding::kUtf8
                 ? services::LinePattern(kUtf8City, kUtf8CityAcrossCharacters)
                 : services::LinePattern(ward::kCity)) {}

RecordOutcome RecordConversion::convertUtf8(std::string_view record,
                                            std::span<const std::size_t> marks) {
  // A 堺市 of its own begins a character, and the analysis reads on from a 堺市, never back:
  // the view may begin with it. 芬s needs the character before it.
  const bool cityFirst = record[marks.front()] == kUtf8City.front();
  const std::size_t start = cityFirst ? marks.front() : viewStart(record, marks.front());
  // Spelled out, not substr: with a call of it here the optimiser put substr out of line for
  // the analysis too, at a cost to every CP932 record.
  cp932Part_.assign(std::string_view(record.data() + start, record.size() - start));
  const std::string_view cp932 = cp932Part_.cp932();
  // Each 堺市 of the view stands at a mark of its own: with one mark there is one at most,
  // and when it is 堺市 itself, it begins the view.
  if (marks.size() == 1) {
    const std::size_t city = cityFirst ? 0 : services::findOffset(cp932, ward::kCity);
    cp932Cities_.assign(city == services::kNotFound ? 0 : 1, city);
  } else {
    services::findCopies(cp932, ward::kCity, cp932Cities_);
  }
  if (cp932Cities_.empty()) return RecordOutcome::kNamesNoCity;
  if (!analysis_.convertRecord(cp932, cp932Cities_, cp932Edits_)) {
    edits_.clear();
    return RecordOutcome::kNotConverted;
  }
  cp932Part_.takeOver(cp932Edits_, edits_);
  for (services::TextEdit& edit : edits_) edit.offset += start;
  return RecordOutcome::kConverted;
}

}  // namespace kuwake::run
