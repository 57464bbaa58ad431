#include "run/conversion_run.h"

#include <string>

#include "run/output_names.h"
#include "services/byte_text.h"
#include "services/location.h"
#include "services/number_text.h"
#include "services/signals.h"
#include "ward/city_words.h"

namespace kuwake::run {
namespace {

using services::Location;
using services::LocationStep;

constexpr std::uint64_t kRecordsPerDot = 20;

void writeReportBlock(services::OutputFile& report, std::string_view sourceName,
                      const RunCounters& counters) {
  report.writeLine("");
  report.writeLine(std::string(sourceName) + "を変換しました。");
  report.writeLine("");
  report.writeLine("データ総数 " + services::formatNumber(static_cast<double>(counters.total)));
  report.writeLine("変換データ " + services::formatNumber(static_cast<double>(counters.converted)));
  report.writeLine("変換できなかったデータ " +
                   services::formatNumber(static_cast<double>(counters.notConverted)));
}

}  // namespace

ConversionRun::ConversionRun(services::Console& console, const ward::RecordAnalysis& analysis)
    : console_(console), analysis_(analysis) {}

void ConversionRun::convert(std::string_view sourceName, services::OutputFile& report,
                            RunCounters& counters) {
  const OutputNames names = outputNamesFor(sourceName);
  LocationStep step(Location::kOpenSource);
  services::InputFile source = services::InputFile::openForInput(sourceName);
  step.moveTo(Location::kPrepareConvertedFile);
  services::OutputFile converted = services::OutputFile::replace(names.converted);
  step.moveTo(Location::kPrepareRejectFile);
  services::OutputFile rejected = services::OutputFile::replace(names.rejected);

  console_.print(std::string(sourceName) + " 変換中");
  step.moveTo(Location::kRecordLoop);
  std::uint64_t recordsToDot = kRecordsPerDot;
  bool anyRejected = false;
  const services::LinePattern city(ward::kCity);
  std::string record;
  while (!source.atEndOfFile()) {
    services::checkSignals();
    services::PatternCopies cities;
    const std::string_view line = source.readRecordViewFinding(city, cities);
    if (--recordsToDot == 0) {
      console_.printProgress(".");
      recordsToDot = kRecordsPerDot;
    }

    if (cities.first == services::kNotFound) {
      // A record that names no 堺市 goes to the copy straight from the read buffer.
      converted.writeLine(line);
      ++counters.total;
      continue;
    }
    record.assign(line);
    const bool recordConverted = analysis_.convertRecord(record, cities);
    converted.writeLine(record);
    ++counters.total;
    if (recordConverted) {
      ++counters.converted;
    } else {
      rejected.writeLine(record);
      anyRejected = true;
      ++counters.notConverted;
    }
  }

  step.moveTo(Location::kCloseRunFiles);
  rejected.close();
  converted.close();
  step.moveTo(Location::kReportBlock);
  writeReportBlock(report, sourceName, counters);

  console_.printLine("");
  if (anyRejected) {
    console_.printLine("変換できなかった地名があります。");
    console_.printLine(names.rejected + "を見てください。");
  }
  console_.flush();
}

}  // namespace kuwake::run
