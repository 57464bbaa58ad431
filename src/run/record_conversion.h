// RecordConversion: what becomes of one record of a source, in the source's encoding. A
// CP932 record goes through the analysis as it is; a UTF-8 record is seen as CP932, so that
// it is decided exactly as the same record in CP932 would be, and the analysis's edits are
// made to its own bytes, every other byte kept as it came.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/files/text_file.h"
#include "services/text/byte_text.h"
#include "services/text/utf8_record.h"
#include "ward/record_analysis.h"
#include "ward/record_edits.h"

namespace kuwake::run {

class RecordConversion {
 public:
  // The analysis must outlive this.
  RecordConversion(const ward::RecordAnalysis& analysis, services::TextEncoding encoding);

  // What the line reader looks for in the source's records: 堺市 in its encoding.
  [[nodiscard]] const services::LinePattern& city() const { return city_; }

  // Converts a record; cities: where city() stands in it. None when the record names no
  // 堺市 (it goes on as read); otherwise whether it was converted, and output() is the
  // record to write, which holds until the next call.
  [[nodiscard]] std::optional<bool> convert(std::string_view record, services::PatternCopies cities);
  [[nodiscard]] std::string_view output() const { return output_; }

 private:
  // The UTF-8 steps, kept out of line so that the record loop stays as small as the CP932
  // run needs it. seeAsCp932: the record seen as CP932 and where 堺市 stands in that, or
  // the record with no 堺市 found when it cannot name one. takeEditsOver: the record to
  // write, with the analysis's edits made to its own bytes.
  [[nodiscard, gnu::noinline]] std::string_view seeAsCp932(std::string_view record,
                                                           services::PatternCopies& cities);
  [[nodiscard, gnu::noinline]] std::string_view takeEditsOver(std::string_view record,
                                                              bool converted);

  const ward::RecordAnalysis& analysis_;
  const bool utf8_;
  const services::LinePattern city_;
  std::string record_;
  std::string_view output_;
  services::Utf8Record utf8Record_;
  ward::RecordEdits edits_;
  std::string edited_;
};

}  // namespace kuwake::run
