// RecordBatch: whole lines copied out of the source and what their records add to the two
// output files. No record depends on another, so a batch is cut into shares at line starts
// and converted on the worker team while the run reads the next batch and writes the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/text_file.h"
#include "services/worker_team.h"
#include "ward/record_analysis.h"

namespace kuwake::run {

class RecordBatch {
 public:
  // What one share's records add to the files, in file order. The ends are the byte
  // counts after each record (one entry per record in both), so that any run of records is
  // one piece of each text. A share holds less than a read buffer: 32 bits count it.
  struct ShareOutput {
    std::string converted;  // every record, each followed by CR LF
    std::vector<std::uint32_t> convertedEnds;
    std::string rejected;  // the records that name the city but were not converted
    std::vector<std::uint32_t> rejectedEnds;
    std::uint64_t convertedRecords = 0;
    std::uint64_t notConvertedRecords = 0;
  };

  // The analysis must outlive the batch.
  explicit RecordBatch(const ward::RecordAnalysis& analysis);
  RecordBatch(const RecordBatch&) = delete;
  RecordBatch& operator=(const RecordBatch&) = delete;

  // Copies the records in, replacing those before (the storage is kept).
  void fill(const services::WholeLines& lines);

  // The team's work for this batch: each share converts its part of the records.
  [[nodiscard]] const services::WorkerTeam::Work& conversion() const { return conversion_; }

  // After the conversion: the shares' outputs, in file order.
  [[nodiscard]] std::size_t shareCount() const { return shareCount_; }
  [[nodiscard]] const ShareOutput& output(std::size_t share) const { return shares_[share].output; }

 private:
  // A cache line of its own, so that shares never write to one another's.
  struct alignas(64) Share {
    ShareOutput output;
    std::string record;  // the record being converted
  };
  void convertShare(std::size_t share, std::size_t shareCount);
  const ward::RecordAnalysis& analysis_;
  const services::WorkerTeam::Work conversion_;
  std::string bytes_;  // the records with their line ends, as the source holds them
  bool endsFile_ = false;
  std::vector<Share> shares_;
  std::size_t shareCount_ = 0;
};

}  // namespace kuwake::run
