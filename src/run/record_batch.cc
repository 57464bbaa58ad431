/*
 * Converts a batch of lines in shares that can run side by side, each with its own output. The
 * owner calls fill, has the team run the work, and only then reads the outputs in share order. All
 * shares read the same bytes, so fill must not run during a conversion.
 */
#include "run/record_batch.h"

#include "services/byte_text.h"

namespace kuwake::run {
namespace {

constexpr std::string_view kCity = "堺市";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

// The work captures this, so the batch must stay where it is. Shares exist for the team's maximum
// from the start, so the vector never grows during a conversion.
RecordBatch::RecordBatch(const ward::RecordAnalysis& analysis)
    : analysis_(analysis),
      conversion_(
          [this](std::size_t share, std::size_t shareCount) { convertShare(share, shareCount); }),
      shares_(services::WorkerTeam::kMaxShares) {}

void RecordBatch::fill(const services::WholeLines& lines) {
  bytes_.assign(lines.bytes);
  endsFile_ = lines.endsFile;
}

void RecordBatch::convertShare(std::size_t share, std::size_t shareCount) {
  // A share touches only its own lines and its own Share.
  if (share == 0) shareCount_ = shareCount;
  Share& mine = shares_[share];
  ShareOutput& output = mine.output;
  output.converted.clear();
  output.convertedEnds.clear();
  output.rejected.clear();
  output.rejectedEnds.clear();
  output.convertedRecords = 0;
  output.notConvertedRecords = 0;
  const std::string_view bytes = bytes_;
  // Neighbouring shares compute their common bound from the same offset, so no line is lost or
  // done twice: 1000 bytes in 4 shares give offsets 0, 250, 500 and 750.
  const std::size_t begin = services::lineStartFrom(bytes, bytes.size() * share / shareCount);
  const std::size_t end = services::lineStartFrom(bytes, bytes.size() * (share + 1) / shareCount);
  services::WholeLines lines{bytes.substr(begin, end - begin), endsFile_ && end == bytes.size()};
  while (!lines.bytes.empty()) {
    const std::string_view record = services::takeWholeLine(lines);
    std::size_t position = services::findBytes(1, record, kCity);
    if (position == 0) {
      // Most records name no 堺市: they go to the copy as they are.
      output.converted.append(record).append(kLineEnd);
    } else {
      mine.record.assign(record);
      bool recordConverted = false;
      while (position != 0) {
        const std::size_t resumePosition =
            analysis_.analyse(mine.record, position, recordConverted);
        // The analysis may have edited the record, so the search goes on in the edited bytes.
        position = services::findBytes(resumePosition + 1, mine.record, kCity);
      }
      output.converted.append(mine.record).append(kLineEnd);
      if (recordConverted) {
        ++output.convertedRecords;
      } else {
        output.rejected.append(mine.record).append(kLineEnd);
        ++output.notConvertedRecords;
      }
    }
    // With three 12-byte lines of which the second is rejected, the ends are 12, 24, 36 and 0, 12,
    // 12.
    output.convertedEnds.push_back(static_cast<std::uint32_t>(output.converted.size()));
    output.rejectedEnds.push_back(static_cast<std::uint32_t>(output.rejected.size()));
  }
}

}  // namespace kuwake::run
