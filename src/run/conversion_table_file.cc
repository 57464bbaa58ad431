#include "run/conversion_table_file.h"

#include "services/files/text_file.h"
#include "services/location.h"
#include "services/process/signals.h"

namespace kuwake::run {

ward::ConversionTable loadConversionTable(std::string_view fileName) {
  const services::LocationStep step(services::Location::kLoadConversionTable);
  ward::ConversionTable table;
  services::InputFile file = services::InputFile::openForInput(fileName);
  // The first line is read before any end test, so an empty file fails with 54.
  do {
    services::checkSignals();
    table.addLine(file.readRecordView());
  } while (!file.atEndOfFile());
  return table;
}

}  // namespace kuwake::run
