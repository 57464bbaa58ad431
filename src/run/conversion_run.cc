#include "run/conversion_run.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "run/output_names.h"
#include "services/location.h"
#include "services/number_text.h"
#include "services/signals.h"

namespace kuwake::run {
namespace {

using services::enterLocation;
using services::Location;

constexpr std::uint64_t kRecordsPerDot = 20;
// The bytes of a batch: fewer batches cost fewer hand-overs between threads; the record ends
// a batch keeps grow with it (a file of empty lines has a record every byte or two).
constexpr std::size_t kBatchBytes = 512 * 1024;

// The output files of a run and what has gone into them.
struct RunFiles {
  services::OutputFile& converted;
  services::OutputFile& rejected;
  RunCounters& counters;
  std::uint64_t progressCount = 0;
  bool anyRejected = false;
};

void showProgress(services::Console& console, RunFiles& files, std::size_t records) {
  const std::uint64_t dotsBefore = files.progressCount / kRecordsPerDot;
  files.progressCount += records;
  const std::uint64_t dots = files.progressCount / kRecordsPerDot - dotsBefore;
  if (dots > 0) console.printProgress(std::string(dots, '.'));
}

// Writes a share's records as writing them one at a time would: a run of records that
// fills neither file's buffer goes as one piece to each file, and a record that makes a
// file write goes alone, to the copy first. So each write reaches its file at the same
// record, with the same records in the other file, and the dots keep in step.
void writeShare(const RecordBatch::ShareOutput& output, RunFiles& files,
                services::Console& console) {
  files.counters.converted += output.convertedRecords;
  files.counters.notConverted += output.notConvertedRecords;
  files.anyRejected = files.anyRejected || !output.rejected.empty();
  const std::size_t count = output.convertedEnds.size();
  std::size_t convertedStart = 0;
  std::size_t rejectedStart = 0;
  const auto put = [&](std::size_t from, std::size_t to) {
    if (from == to) return;
    showProgress(console, files, to - from);
    const std::size_t convertedEnd = output.convertedEnds[to - 1];
    files.converted.write(
        std::string_view(output.converted).substr(convertedStart, convertedEnd - convertedStart));
    convertedStart = convertedEnd;
    files.counters.total += to - from;
    const std::size_t rejectedEnd = output.rejectedEnds[to - 1];
    files.rejected.write(
        std::string_view(output.rejected).substr(rejectedStart, rejectedEnd - rejectedStart));
    rejectedStart = rejectedEnd;
  };
  std::size_t record = 0;
  while (record < count) {
    services::checkSignals();
    const auto firstPast = [&](const std::vector<std::uint32_t>& ends, std::size_t limit) {
      return static_cast<std::size_t>(
          std::upper_bound(ends.begin() + static_cast<std::ptrdiff_t>(record), ends.end(), limit) -
          ends.begin());
    };
    const std::size_t writing = std::min(
        firstPast(output.convertedEnds, convertedStart + files.converted.bytesBeforeWrite()),
        firstPast(output.rejectedEnds, rejectedStart + files.rejected.bytesBeforeWrite()));
    put(record, writing);
    record = std::min(writing + 1, count);
    put(writing, record);
  }
}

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
    : console_(console), firstBatch_(analysis), secondBatch_(analysis) {}

void ConversionRun::convert(std::string_view sourceName, services::OutputFile& report,
                            RunCounters& counters) {
  const OutputNames names = outputNamesFor(sourceName);
  enterLocation(Location::kOpenSource);
  services::InputFile source = services::InputFile::openForInput(sourceName);
  enterLocation(Location::kPrepareConvertedFile);
  services::OutputFile converted = services::OutputFile::replace(names.converted);
  enterLocation(Location::kPrepareRejectFile);
  services::OutputFile rejected = services::OutputFile::replace(names.rejected);

  console_.print(std::string(sourceName) + " 変換中");
  enterLocation(Location::kRecordLoop);
  RunFiles files{converted, rejected, counters};
  // One batch is converted by the team while the next is read and the one before written.
  RecordBatch* converting = nullptr;
  for (;;) {
    RecordBatch& filling = converting == &firstBatch_ ? secondBatch_ : firstBatch_;
    // A failure to read is raised only once the records before it are written.
    std::exception_ptr readFailure;
    bool filled = false;
    try {
      filled = !source.atEndOfFile();
      if (filled) filling.fill(source.readWholeLines(kBatchBytes));
    } catch (...) {
      readFailure = std::current_exception();
      filled = false;
    }
    if (converting != nullptr) team_.wait();
    if (filled) team_.start(filling.conversion());
    if (converting != nullptr) {
      for (std::size_t share = 0; share < converting->shareCount(); ++share) {
        writeShare(converting->output(share), files, console_);
      }
    }
    if (readFailure) std::rethrow_exception(readFailure);
    if (!filled) break;
    converting = &filling;
  }

  enterLocation(Location::kCloseRunFiles);
  rejected.close();
  converted.close();
  enterLocation(Location::kReportBlock);
  writeReportBlock(report, sourceName, counters);

  console_.printLine("");
  if (files.anyRejected) {
    console_.printLine("変換できなかった地名があります。");
    console_.printLine(names.rejected + "を見てください。");
  }
  console_.flush();
}

}  // namespace kuwake::run
