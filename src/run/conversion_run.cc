#include "run/conversion_run.h"

#include <optional>
#include <string>

#include "run/form_notice.h"
#include "run/output_names.h"
#include "run/record_conversion.h"
#include "services/location.h"
#include "services/process/signals.h"
#include "services/text/byte_text.h"
#include "services/text/number_text.h"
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
  // Out at once: a later failure or a kill keeps the blocks finished before it.
  report.flush();
}

}  // namespace

ConversionRun::ConversionRun(services::Console& console, services::Console& refusals,
                             const ward::RecordAnalysis& analysis)
    : console_(console), refusals_(refusals), analysis_(analysis) {}

void ConversionRun::refuse(std::string_view sourceName) {
  console_.flush();  // keeps the two streams in order on one terminal
  refusals_.printLine(utf16Refusal(sourceName));
  refusals_.flush();
}

void ConversionRun::showStart(std::string_view sourceName, const services::SourceForm& form) {
  if (const std::optional<std::string> notice = formNotice(form)) console_.printLine(*notice);
  console_.print(std::string(sourceName) + " 変換中");
}

bool ConversionRun::convert(std::string_view sourceName, services::OutputFile& report,
                            RunCounters& counters) {
  const OutputNames names = outputNamesFor(sourceName);
  LocationStep step(Location::kOpenSource);
  services::InputFile source = services::InputFile::openForInput(sourceName);
  const services::SourceForm form = source.recogniseForm();
  if (form.encoding == services::TextEncoding::kUtf16) {
    refuse(sourceName);
    return false;
  }
  // The outputs take the source's form, so that what opened the source opens them too; the
  // classic form always closes with 0x1A.
  const services::OutputForm outputForm{
      form.byteOrderMark ? services::kUtf8ByteOrderMark : std::string_view(), form.lineEnd,
      form.isClassic() || source.endsWithMark()};
  step.moveTo(Location::kPrepareConvertedFile);
  services::OutputFile converted = services::OutputFile::replace(names.converted, outputForm);
  step.moveTo(Location::kPrepareRejectFile);
  services::OutputFile rejected = services::OutputFile::replace(names.rejected, outputForm);

  showStart(sourceName, form);
  step.moveTo(Location::kRecordLoop);
  std::uint64_t recordsToDot = kRecordsPerDot;
  bool anyRejected = false;
  RecordConversion conversion(analysis_, form.encoding);
  while (!source.atEndOfFile()) {
    services::checkSignals();
    services::PatternCopies cities;
    const std::string_view line = source.readRecordViewFinding(conversion.city(), cities);
    if (--recordsToDot == 0) {
      console_.printProgress(".");
      recordsToDot = kRecordsPerDot;
    }

    const std::optional<bool> recordConverted = conversion.convert(line, cities);
    if (!recordConverted) {
      // A record that names no 堺市 goes to the copy straight from the read buffer.
      converted.writeLine(line);
      ++counters.total;
      continue;
    }
    converted.writeLine(conversion.output());
    ++counters.total;
    if (*recordConverted) {
      ++counters.converted;
    } else {
      rejected.writeLine(conversion.output());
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
  return true;
}

}  // namespace kuwake::run
