#include "ward/ward_fixtures.h"

#include "services/byte_text.h"
#include "services/failure.h"
#include "support/cp932.h"
#include "support/temp_folder.h"

namespace kuwake::ward {

std::string tableFileBytes(std::initializer_list<std::string_view> utf8Lines) {
  std::string bytes;
  for (const std::string_view line : utf8Lines) bytes += testing::cp932(line) + "\r\n";
  return bytes;
}

ConversionTable loadTableFrom(std::string_view fileBytes) {
  const testing::TempFolder folder;
  testing::writeBytes(folder / "変換テーブル.DAT", fileBytes);
  const testing::CurrentFolder inFolder(folder.path());
  return loadConversionTable();
}

int failureCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const services::Failure& failure) {
    return failure.code();
  }
  return 0;
}

Conversion convertRecord(const RecordAnalysis& analysis, std::string record) {
  const std::string city = testing::cp932("堺市");
  Conversion conversion;
  std::size_t position = services::findBytes(1, record, city);
  while (position != 0) {
    const std::size_t resumePosition =
        analysis.analyse(record, position, conversion.recordConverted);
    conversion.resumePositions.push_back(resumePosition);
    position = services::findBytes(resumePosition + 1, record, city);
  }
  conversion.record = std::move(record);
  return conversion;
}

}  // namespace kuwake::ward
