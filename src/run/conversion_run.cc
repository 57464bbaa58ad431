#include "run/conversion_run.h"

#include <optional>
#include <span>
#include <string>
#include <utility>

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

constexpr std::int64_t kRecordsPerDot = 20;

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

// A new output at name, in place of whatever stands there. Made at once where the name is
// free, as it is for a source converted the first time: the look for something to remove
// comes only when the name is taken.
services::OutputFile replacedOutput(const services::FileName& name,
                                    const services::OutputForm& form) {
  std::optional<services::OutputFile> file = services::OutputFile::openForOutputIfFree(name, form);
  if (file) return std::move(*file);
  return services::OutputFile::replace(name, form);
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

bool ConversionRun::convert(const services::FileName& sourceFile, services::OutputFile& report,
                            RunCounters& counters) {
  const OutputNames names = outputNamesFor(sourceFile);
  LocationStep step(Location::kOpenSource);
  services::InputFile source = services::InputFile::openForInput(sourceFile);
  const std::string& sourceName = source.name();
  services::SourceForm form =
      source.recogniseForm(services::InputFile::FormCheck::kWhileReading);
  if (form.encoding == services::TextEncoding::kUtf16) {
    refuse(sourceName);
    return false;
  }
  const RunCounters countersBefore = counters;
  bool anyRejected = false;
  for (bool restarted = false;; restarted = true) {
    RunOutputs outputs = openOutputs(names, form, source, step);
    if (restarted) {
      console_.printLine("");
      console_.printLine(restartNotice(form));
      console_.print(std::string(sourceName) + " 変換中");
    } else {
      showStart(sourceName, form);
    }
    step.moveTo(Location::kRecordLoop);
    anyRejected = convertRecords(source, form.encoding, outputs, counters);
    if (!source.formFailed()) {
      step.moveTo(Location::kCloseRunFiles);
      outputs.rejected.close();
      outputs.converted.close();
      break;
    }
    // The start of the file passed for UTF-8, a later part does not: it is CP932, and its
    // outputs are made again from its start.
    outputs.rejected.close();
    outputs.converted.close();
    counters = countersBefore;
    form = source.restartAsCp932(form);
  }
  step.moveTo(Location::kReportBlock);
  writeReportBlock(report, sourceName, counters);

  console_.printLine("");
  if (anyRejected) {
    console_.printLine("変換できなかった地名があります。");
    console_.printLine(names.rejected.bytes() + "を見てください。");
  }
  console_.flush();
  return true;
}

ConversionRun::RunOutputs ConversionRun::openOutputs(const OutputNames& names,
                                                     const services::SourceForm& form,
                                                     const services::InputFile& source,
                                                     LocationStep& step) {
  // The outputs take the source's form, so that what opened the source opens them too; the
  // classic form always closes with 0x1A. Copies of personal data are as private as it is;
  // they stay writable by their owner, so that the next run of a read-only source can
  // replace them instead of stopping at a write-protected earlier output.
  constexpr std::uint32_t kOwnerWrite = 0200;
  const services::OutputForm outputForm{
      form.byteOrderMark ? services::kUtf8ByteOrderMark : std::string_view(), form.lineEnd,
      form.isClassic() || source.endsWithMark(), source.permissions() | kOwnerWrite};
  step.moveTo(Location::kPrepareConvertedFile);
  services::OutputFile converted = replacedOutput(names.converted, outputForm);
  step.moveTo(Location::kPrepareRejectFile);
  // A run comes to a reject file's name only holding the converted file of the same pair
  // (the two names differ only in _NEW and _x): no other run can while this one holds its
  // own, so none has removed this reject file before its lock.
  services::OutputForm rejectedForm = outputForm;
  rejectedForm.nameCheck = services::NameCheck::kCovered;
  services::OutputFile rejected = replacedOutput(names.rejected, rejectedForm);
  return {std::move(converted), std::move(rejected)};
}

bool ConversionRun::convertRecords(services::InputFile& source, services::TextEncoding encoding,
                                   RunOutputs& outputs, RunCounters& counters) {
  if (encoding == services::TextEncoding::kUtf8) {
    return convertRecordsIn<services::TextEncoding::kUtf8>(source, outputs, counters);
  }
  return convertRecordsIn<services::TextEncoding::kCp932>(source, outputs, counters);
}

template <services::TextEncoding kEncoding>
bool ConversionRun::convertRecordsIn(services::InputFile& source, RunOutputs& outputs,
                                     RunCounters& counters) {
  RecordConversion conversion(analysis_, kEncoding);
  // One dot after every 20th record of the file: toDot counts down the records to the next
  // dot, and so also tells, with the dots, how many records were read.
  std::int64_t toDot = kRecordsPerDot;
  std::int64_t dots = 0;
  std::uint64_t converted = 0;
  std::uint64_t notConverted = 0;
  for (;;) {
    services::checkSignals();
    const services::LineBatch& batch = source.readBatch(conversion.marks());
    if (batch.empty()) break;
    // The runs count the lines of the batch as they go: a dot is due once they reach dotAt.
    std::int64_t dotAt = toDot;
    const auto dotsUpTo = [&](std::size_t lines) {
      if (static_cast<std::int64_t>(lines) < dotAt) [[likely]] return;
      do {
        console_.printProgress(".");
        dotAt += kRecordsPerDot;
        ++dots;
      } while (static_cast<std::int64_t>(lines) >= dotAt);
    };
    const std::size_t* copies = batch.firstCopy;
    for (const services::LineRun& run : batch.runs) {
      dotsUpTo(run.lines);
      const std::span<const std::size_t> runCopies(copies, run.copiesEnd);
      copies = run.copiesEnd;
      // Lines that name no 堺市 go to the copy straight from the read buffer, with the
      // record after them.
      const std::string_view record = run.record();
      const RecordOutcome outcome = conversion.convert<kEncoding>(record, runCopies);
      if (outcome == RecordOutcome::kConverted) {
        outputs.converted.writeLines(run.plainLines(), record, conversion.edits());
        ++converted;
        continue;
      }
      outputs.converted.writeLines(run.plainLines(), record);
      if (outcome == RecordOutcome::kNotConverted) {
        outputs.rejected.writeLine(record);
        ++notConverted;
      }
    }
    dotsUpTo(batch.lines);
    toDot = dotAt - static_cast<std::int64_t>(batch.lines);
    if (!batch.tail.empty()) outputs.converted.writeLines(batch.tail);
    // Only a read can find the rest of a UTF-8 source broken, and a batch that reads ends
    // with the line that needed it.
    if (kEncoding == services::TextEncoding::kUtf8 && source.formFailed()) break;
  }
  counters.total += static_cast<std::uint64_t>((dots + 1) * kRecordsPerDot - toDot);
  counters.converted += converted;
  counters.notConverted += notConverted;
  return notConverted != 0;
}

}  // namespace kuwake::run
