// kuwake_hot_paths: Google Benchmark timings of the functions every record passes through:
// the line reader (which finds a line's first 堺市 as it reads), the 堺市 search that goes
// on after an analysis, the analysis of one record with and without a ward found, and the
// conversion-table lookup at 10 and at 1000 entries.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_data.h"
#include "run/conversion_table_file.h"
#include "services/files/text_file.h"
#include "services/text/byte_text.h"
#include "ward/city_words.h"
#include "ward/conversion_table.h"
#include "ward/record_analysis.h"
#include "ward/split_town_rules.h"
#include "ward/ward_names.h"

namespace {

using kuwake::bench::BenchTable;
using kuwake::bench::makeBenchTable;
using kuwake::bench::RecordMaker;

constexpr std::uint64_t kSeed = 20261218;
constexpr std::size_t kRealSizedEntries = 560;  // 349 towns and their variant forms

// A fresh folder for the benchmark's files, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kuwake-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The table as the program loads it: from its file.
kuwake::ward::ConversionTable loadTable(const BenchTable& table) {
  const ScratchFolder folder;
  const std::string name = (folder.path() / "table.DAT").string();
  writeFile(name, table.fileBytes);
  return kuwake::run::loadConversionTable(name);
}

std::vector<std::string> makeRecords(const BenchTable& table, std::size_t count) {
  RecordMaker maker(table, kSeed + 1);
  std::vector<std::string> records(count);
  for (std::string& record : records) maker.next(record);
  return records;
}

// The tables of the program and the analysis over them.
struct Analysis {
  explicit Analysis(const BenchTable& table) : conversionTable(loadTable(table)) {}
  const kuwake::ward::WardNames& wardNames = kuwake::ward::kWardNames;
  const kuwake::ward::SplitTownRules splitTownRules = kuwake::ward::builtInSplitTownRules();
  const kuwake::ward::ConversionTable conversionTable;
  const kuwake::ward::RecordAnalysis analysis{wardNames, splitTownRules, conversionTable};
};

// Lines read as the conversion run reads them, in batches: the lines' ends and their 堺市
// found in one pass.
void BM_ReadRecord(benchmark::State& state) {
  const BenchTable table = makeBenchTable(kRealSizedEntries, kSeed);
  std::string fileBytes;
  for (const std::string& record : makeRecords(table, 100000)) fileBytes.append(record).append("\r\n");
  const ScratchFolder folder;
  const std::string name = (folder.path() / "source.csv").string();
  writeFile(name, fileBytes);
  auto source = kuwake::services::InputFile::openForInput(name);
  const kuwake::services::LinePattern city(kuwake::ward::kCity);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const kuwake::services::LineBatch& batch = source.readBatch(city);
    if (batch.empty()) {
      source = kuwake::services::InputFile::openForInput(name);
      continue;
    }
    for (const kuwake::services::LineRun& run : batch.runs) {
      benchmark::DoNotOptimize(run);
      bytes += run.plainLines().size() + run.record().size() + 2;
    }
    bytes += batch.tail.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ReadRecord);

void BM_FindCity(benchmark::State& state) {
  const std::vector<std::string> records = makeRecords(makeBenchTable(kRealSizedEntries, kSeed), 4096);
  std::size_t k = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string& record = records[k++ % records.size()];
    benchmark::DoNotOptimize(kuwake::services::findOffset(record, kuwake::ward::kCity));
    bytes += record.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_FindCity);

// Records that name 堺市, with a ward found for them (range 1) or not (range 0).
void BM_AnalyseRecord(benchmark::State& state) {
  const BenchTable table = makeBenchTable(kRealSizedEntries, kSeed);
  const Analysis tables(table);
  const bool wardFound = state.range(0) == 1;
  std::vector<std::string> chosen;
  for (std::string record : makeRecords(table, 20000)) {
    if (kuwake::services::findOffset(record, kuwake::ward::kCity) == kuwake::services::kNotFound) {
      continue;
    }
    std::string converted = record;
    if (tables.analysis.convertRecord(converted) == wardFound) chosen.push_back(std::move(record));
  }
  std::string record;
  std::size_t k = 0;
  for (auto _ : state) {
    record = chosen[k++ % chosen.size()];
    benchmark::DoNotOptimize(tables.analysis.convertRecord(record));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnalyseRecord)->ArgName("wardFound")->Arg(1)->Arg(0);

// Towns of the table and, one in ten, towns it does not hold.
void BM_TableLookup(benchmark::State& state) {
  const BenchTable table = makeBenchTable(static_cast<std::size_t>(state.range(0)), kSeed);
  const kuwake::ward::ConversionTable loaded = loadTable(table);
  std::vector<std::string> towns;
  for (std::size_t k = 0; k < 1000; ++k) {
    towns.push_back(k % 10 == 9 ? table.unknownTowns[k % table.unknownTowns.size()]
                                : table.towns[k % table.towns.size()]);
  }
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(loaded.findFirstEntry(towns[k++ % towns.size()]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableLookup)->ArgName("entries")->Arg(10)->Arg(1000);

// 1000 long towns of one length that share their first and last eight bytes and differ
// only in between: a hash of the ends alone puts them all in one probe chain.
void BM_TableLookupSharedEnds(benchmark::State& state) {
  kuwake::ward::ConversionTable table;
  std::vector<std::string> towns;
  for (std::size_t k = 0; k < 1000; ++k) {
    towns.push_back("HEADHEAD" + std::to_string(1000 + k) + "TAILTAIL");
    table.store(towns.back(), 1);
  }
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.findFirstEntry(towns[k++ % towns.size()]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableLookupSharedEnds);

}  // namespace

BENCHMARK_MAIN();
