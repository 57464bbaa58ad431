// RecordEdits: the changes convertRecord made to a record, as TextEdits counted in the
// record as it was given, learnt by watching each analysis. The analysis changes a record
// in two ways only: it inserts a ward right after a 堺市 (the record grows), or it turns
// 美原町 into 美原区 (same length, the bytes of 町 alone change).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "services/text/text_edit.h"
#include "ward/record_analysis.h"

namespace kuwake::ward {

class RecordEdits final : public AnalysisWatcher {
 public:
  // Forgets the edits of the record before; size: the record's size as given.
  void start(std::size_t size);
  [[nodiscard]] const std::vector<services::TextEdit>& edits() const { return edits_; }

  void beforeAnalysis(const std::string& record) override;
  void afterAnalysis(const std::string& record, std::size_t cityOffset) override;

 private:
  std::vector<services::TextEdit> edits_;
  std::size_t givenSize_ = 0;
  std::string before_;
};

}  // namespace kuwake::ward
