#include "run/conversion_table_file.h"

#include "services/files/text_file.h"
#include "services/location.h"
#include "services/process/signals.h"

namespace kuwake::run {

namespace {

ward::ConversionTable readTable(services::InputFile file) {
  ward::ConversionTable table;
  // The first line is read before any end test, so an empty file fails with 54.
  do {
    services::checkSignals();
    table.addLine(file.readRecordView());
  } while (!file.atEndOfFile());
  return table;
}

}  // namespace

ward::ConversionTable loadConversionTable(std::string_view fileName) {
  const services::LocationStep step(services::Location::kLoadConversionTable);
  return readTable(services::InputFile::openForInput(fileName));
}

ward::ConversionTable loadConversionTable(const services::InstalledFile& file) {
  const services::LocationStep step(services::Location::kLoadConversionTable);
  return readTable(file.open());
}

}  // namespace kuwake::run
