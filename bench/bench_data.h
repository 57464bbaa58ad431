// Benchmark data: a conversion table of made-up towns of 堺市 in the seven ward sections,
// and CSV-like address records over it, drawn from a fixed seed so that every run of the
// benchmark converts the same bytes. All text is CP932.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kuwake::bench {

struct BenchTable {
  std::string fileBytes;                  // the content of 変換テーブル.DAT
  std::vector<std::string> towns;         // the towns written in it
  std::vector<std::string> unknownTowns;  // towns that no entry names
  std::size_t entries = 0;                // towns and their variant forms, as loaded
};

// Towns, some with ヶ, 之 or 野 and so with variant forms, until they and their variants
// make exactly `entries` table entries (at most 1000).
[[nodiscard]] BenchTable makeBenchTable(std::size_t entries, std::uint64_t seed);

// Records "number,name,postcode,address". About half the addresses are in 堺市: most of
// them name a town of the table, a tenth a town it does not hold, some carry full-width
// lot numbers, some a ward already, some name 堺市 twice. The rest are other cities.
class RecordMaker {
 public:
  RecordMaker(const BenchTable& table, std::uint64_t seed);
  // The next record, without its line end, into record (whose storage is reused).
  void next(std::string& record);
  // A record of 堺市's addresses of known towns one after another, each followed by a
  // comma, as many as fit in maxBytes.
  void nextLong(std::string& record, std::size_t maxBytes);

 private:
  void appendSakaiAddress(std::string& record, bool knownTown);
  void appendLot(std::string& record);

  const BenchTable& table_;
  std::mt19937_64 random_;
  std::uint64_t number_ = 1000000;
};

}  // namespace kuwake::bench
