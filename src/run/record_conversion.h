// RecordConversion: what becomes of one record of a source, in the source's encoding, as
// edits to make to the record as read. A CP932 record goes through the analysis as it is; a
// UTF-8 record is seen as CP932 from its first 堺市 on (from the character before, when that
// is a 芬s that the bytes make into 堺市), so that it is decided exactly as the same record
// in CP932 would be, and the analysis's edits are taken over to its own bytes, every other
// byte kept as it came.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/files/text_file.h"
#include "services/text/byte_text.h"
#include "services/text/text_edit.h"
#include "services/text/utf8_record.h"
#include "ward/record_analysis.h"

namespace kuwake::run {

// What becomes of a record: it names no 堺市 and goes on as read, or it names one and is
// converted, or is not.
enum class RecordOutcome : unsigned char { kNamesNoCity, kConverted, kNotConverted };

class RecordConversion {
 public:
  // The analysis must outlive this.
  RecordConversion(const ward::RecordAnalysis& analysis, services::TextEncoding encoding);

  // What the line reader looks for in the source's records: what may name 堺市 in its
  // encoding.
  [[nodiscard]] const services::LinePattern& marks() const { return marks_; }

  // Converts a record; marks: the offset of every copy of marks() in it, in order. When it
  // is converted, edits() are what to make of the record as read to write it, holding
  // until the next call. The encoding is a constant of the caller, so that a loop over
  // records asks it once.
  // REQUIRES: kEncoding is the encoding this was made for.
  template <services::TextEncoding kEncoding>
  [[nodiscard]] RecordOutcome convert(std::string_view record,
                                      std::span<const std::size_t> marks) {
    if (marks.empty()) return RecordOutcome::kNamesNoCity;
    if constexpr (kEncoding == services::TextEncoding::kUtf8) return convertUtf8(record, marks);
    return analysis_.convertRecord(record, marks, edits_) ? RecordOutcome::kConverted
                                                          : RecordOutcome::kNotConverted;
  }
  [[nodiscard]] std::span<const services::TextEdit> edits() const { return edits_; }

 private:
  // Kept out of line, so that the record loop stays as small as the CP932 run needs it.
  [[nodiscard, gnu::noinline]] RecordOutcome convertUtf8(std::string_view record,
                                                          std::span<const std::size_t> marks);

  const ward::RecordAnalysis& analysis_;
  const services::LinePattern marks_;
  std::vector<services::TextEdit> edits_;
  services::Utf8Record cp932Part_;  // UTF-8: the record from its first mark, as CP932
  std::vector<services::TextEdit> cp932Edits_;
  std::vector<std::size_t> cp932Cities_;
};

}  // namespace kuwake::run
