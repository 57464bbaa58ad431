/*
 * Builds CP932 conversion tables from UTF-8 lines, turns a raised Failure into its code, and
 * converts a record by two routes that must agree: in one call and occurrence by occurrence.
 */
#include "ward/ward_fixtures.h"

#include <gtest/gtest.h>

#include "services/failure.h"
#include "services/text/byte_text.h"
#include "support/cp932.h"
#include "ward/city_words.h"

namespace kuwake::ward {

ConversionTable tableOf(std::initializer_list<std::string_view> utf8Lines) {
  ConversionTable table;
  // Order matters: a town belongs to the section mark before it.
  for (const std::string_view line : utf8Lines) table.addLine(testing::cp932(line));
  return table;
}

int failureCode(const std::function<void()>& action) {
  try {
    // Exceptions of other types pass through to the caller.
    action();
  } catch (const services::Failure& failure) {
    return failure.code();
  }
  return 0;
}

Conversion convertRecord(const RecordAnalysis& analysis, std::string record) {
  std::string whole = record;
  const bool wholeConverted = analysis.convertRecord(whole);
  Conversion conversion;
  // Stepped as the record loop reads: each change made before the next 堺市 is searched,
  // from where the analysis resumes in the record as changed.
  std::vector<services::TextEdit> edits;
  // back() has an element here because each pass pushes one offset.
  for (std::size_t city = services::findOffset(record, kCity); city != services::kNotFound;
       city = services::findOffset(record, kCity, conversion.resumeOffsets.back())) {
    edits.clear();
    const std::size_t resumeOffset = analysis.analyse(record, city, edits);
    const std::size_t sizeBefore = record.size();
    record = services::editedText(record, edits);
    // resumeOffset counts in the unedited record, so the growth is added: for 堺市三原台1-1-1, 4 plus
    // the 4 bytes of 南区 gives 8.
    conversion.resumeOffsets.push_back(resumeOffset + record.size() - sizeBefore);
    conversion.recordConverted = conversion.recordConverted || !edits.empty();
  }
  EXPECT_EQ(whole, record);
  EXPECT_EQ(wholeConverted, conversion.recordConverted);
  conversion.record = std::move(record);
  return conversion;
}

}  // namespace kuwake::ward
