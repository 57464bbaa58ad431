/*
 * Compares the record before and after each analysis and keeps the difference as an edit counted
 * in the record as given. start must come before a record's first analysis, because the shift is
 * measured from the size it stores.
 */
#include "ward/record_edits.h"

#include "ward/city_words.h"

namespace kuwake::ward {

void RecordEdits::start(std::size_t size) {
  edits_.clear();
  givenSize_ = size;
}

void RecordEdits::beforeAnalysis(const std::string& record) { before_.assign(record); }

void RecordEdits::afterAnalysis(const std::string& record, std::size_t cityOffset) {
  // What earlier wards added, all of it before this 堺市.
  const std::size_t shift = before_.size() - givenSize_;
  if (record.size() > before_.size()) {
    const std::size_t wardOffset = cityOffset + kCity.size();
    const std::size_t wardSize = record.size() - before_.size();
    // With 40 bytes given and one 4-byte ward already inserted, shift is 4, so a ward now at
    // offset 24 is stored at 20.
    edits_.push_back({wardOffset - shift, 0, record.substr(wardOffset, wardSize)});
  } else if (record != before_) {
    // The two texts have equal length and differ somewhere, so both loops stop at a differing byte
    // without a bounds test.
    std::size_t first = 0;
    while (record[first] == before_[first]) ++first;
    std::size_t end = record.size();
    while (record[end - 1] == before_[end - 1]) --end;
    edits_.push_back({first - shift, end - first, record.substr(first, end - first)});
  }
}

}  // namespace kuwake::ward
