// RecordBatch: records copied out of the source and, once converted, what they add to the
// two output files. No record depends on another, so a batch is converted in shares on the
// worker team while the run reads the next batch and writes the last one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/worker_team.h"
#include "ward/record_analysis.h"

namespace kuwake::run {

class RecordBatch {
 public:
  // What one share's records add to the files, in file order. The ends are the byte
  // counts after each record (one entry per record in both), so that any run of records is
  // one piece of each text.
  struct ShareOutput {
    std::string converted;  // every record, each followed by CR LF
    std::vector<std::size_t> convertedEnds;
    std::string rejected;  // the records that name the city but were not converted
    std::vector<std::size_t> rejectedEnds;
    std::uint64_t convertedRecords = 0;
    std::uint64_t notConvertedRecords = 0;
  };

  // The analysis must outlive the batch.
  explicit RecordBatch(const ward::RecordAnalysis& analysis);
  RecordBatch(const RecordBatch&) = delete;
  RecordBatch& operator=(const RecordBatch&) = delete;

  // Copies the records in, all in one piece, replacing those before (the storage is kept).
  // REQUIRES: lines is not empty, and its lines stand one after another in one piece of
  // memory, as the read buffer holds them.
  void fill(std::span<const std::string_view> lines);
  [[nodiscard]] std::size_t size() const { return lines_.size(); }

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
  struct Line {
    std::size_t offset;  // in bytes_
    std::size_t length;
  };

  const ward::RecordAnalysis& analysis_;
  const services::WorkerTeam::Work conversion_;
  std::string bytes_;  // the records with their line ends, as the source holds them
  std::vector<Line> lines_;
  std::vector<Share> shares_;
  std::size_t shareCount_ = 0;
};

}  // namespace kuwake::run
