#include "app/conversion_session.h"

#include "app/report_name.h"
#include "services/process/clock.h"

namespace kuwake::app {

using services::Location;

ConversionSession::ConversionSession(std::string_view conversionTableName)
    : step_(Location::kStartUp), tables_(conversionTableName) {}

void ConversionSession::convert(services::Console& console, services::Console& refusals,
                                const std::function<void(ReportedRun&)>& convertSources) {
  step_.moveTo(Location::kCreateReport);
  services::OutputFile report =
      services::OutputFile::openForOutput(reportNameFor(services::readClock()));
  run::ConversionRun conversionRun(console, refusals, tables_.analysis());
  ReportedRun reportedRun(conversionRun, report, counters_);
  convertSources(reportedRun);
  step_.moveTo(Location::kCloseReport);
  report.close();

  step_.moveTo(Location::kClosingLines);
  console.printLine("変換終了。");
}

}  // namespace kuwake::app
