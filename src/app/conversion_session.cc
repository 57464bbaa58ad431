/*
 * Runs the caller's conversions between the creation of a report and its closing. Each stage first
 * moves step_, so that a failure carries the location it arose in. The report, the run and the
 * ReportedRun that ties them are local to one convert() call, while the tables and the counters
 * belong to the session and carry over to a further call.
 */
#include "app/conversion_session.h"

#include <optional>
#include <string>
#include <utility>

#include "app/report_name.h"
#include "services/failure.h"
#include "services/files/system_file.h"
#include "services/process/clock.h"

namespace kuwake::app {
namespace {

using services::Location;

// Far more batches than can start within one second; a bound all the same, so that a name
// that can never be created cannot hold the program.
constexpr int kMostReportsPerStamp = 9999;

services::OutputFile createReport(ReportRule rule) {
  const services::ClockReading clock = services::readClock();
  if (rule == ReportRule::kDialogue) {
    return services::OutputFile::openForOutput(reportNameFor(clock));
  }
  // The clock was read once, so every try shares one stamp and only the number changes.
  for (int number = 1;; ++number) {
    const services::FileName name = reportNameFor(clock, number);
    std::optional<services::OutputFile> report = services::OutputFile::openForOutputIfFree(name);
    if (report) return std::move(*report);
    // Tested after the try, so number 9999 is still tried before the batch gives up.
    if (number == kMostReportsPerStamp) {
      throw services::Failure::fatal(services::error::kAlreadyExists, name.bytes());
    }
  }
}

}  // namespace

ConversionSession::ConversionSession(const TableFile& conversionTable)
    : step_(Location::kStartUp), tables_(conversionTable) {}

void ConversionSession::convert(services::Console& console, services::Console& refusals,
                                ReportRule rule,
                                const std::function<void(ReportedRun&)>& convertSources) {
  step_.moveTo(Location::kCreateReport);
  services::OutputFile report = createReport(rule);
  run::ConversionRun conversionRun(console, refusals, tables_.analysis());
  ReportedRun reportedRun(conversionRun, report, counters_);
  convertSources(reportedRun);
  step_.moveTo(Location::kCloseReport);
  // Closed before the removal below, which would otherwise act on an open file.
  report.close();
  if (rule == ReportRule::kBatch && !reportedRun.anyConverted()) {
    services::removeFileName(report.name());
  }

  step_.moveTo(Location::kClosingLines);
  console.printLine("変換終了。");
}

}  // namespace kuwake::app
