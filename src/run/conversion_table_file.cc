#include "run/conversion_table_file.h"

#include "services/failure.h"
#include "services/files/text_file.h"
#include "services/location.h"
#include "services/process/signals.h"
#include "services/text/utf8_record.h"

namespace kuwake::run {

namespace {

ward::ConversionTable readTable(services::InputFile file) {
  ward::ConversionTable table;
  const services::SourceForm form = file.recogniseForm();
  if (form.encoding == services::TextEncoding::kUtf16) {
    throw services::Failure::fatal(services::error::kUnreadableText, file.name());
  }
  services::Utf8Record utf8Line;
  // The first line is read before any end test, so an empty file fails with 54.
  do {
    services::checkSignals();
    std::string_view line = file.readRecordView();
    if (form.encoding == services::TextEncoding::kUtf8) {
      // The analysis sees a character CP932 lacks as a stand-in that every such character
      // shares: a town holding one would be found for another.
      utf8Line.assign(line);
      if (!utf8Line.allInCp932()) {
        throw services::Failure::fatal(services::error::kUnreadableText, file.name());
      }
      line = utf8Line.cp932();
    }
    table.addLine(line);
  } while (!file.atEndOfFile());
  return table;
}

}  // namespace

ward::ConversionTable loadConversionTable(const services::FileName& fileName) {
  const services::LocationStep step(services::Location::kLoadConversionTable);
  return readTable(services::InputFile::openForInput(fileName));
}

ward::ConversionTable loadConversionTable(const services::InstalledFile& file) {
  const services::LocationStep step(services::Location::kLoadConversionTable);
  return readTable(file.open());
}

}  // namespace kuwake::run
