// kuwake_utf8_forms: Google Benchmark timings of what a file in another form than CP932
// with CR LF costs: the first use of the CP932-Unicode tables, recognising the form of a
// 1,000,000-record file in CP932 and in UTF-8 (fed in 64 KiB pieces, and through the
// program's reader from a file), and seeing one UTF-8 record that names 堺市 as CP932.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_data.h"
#include "services/files/text_file.h"
#include "services/text/cp932_unicode.h"
#include "services/text/source_form.h"
#include "services/text/utf8_record.h"

namespace {

using kuwake::bench::BenchTable;
using kuwake::bench::makeBenchTable;
using kuwake::bench::RecordMaker;

constexpr std::uint64_t kSeed = 20261218;
constexpr std::size_t kRealSizedEntries = 560;
constexpr std::size_t kPieceBytes = 65536;
constexpr std::string_view kUtf8City = "\xE5\xA0\xBA\xE5\xB8\x82";  // 堺市

// The records of a 1,000,000-record source, CP932 with CR LF line ends.
const std::string& cp932File() {
  static const std::string bytes = [] {
    const BenchTable table = makeBenchTable(kRealSizedEntries, kSeed);
    RecordMaker maker(table, kSeed + 1);
    std::string file;
    std::string record;
    for (int k = 0; k < 1000000; ++k) {
      maker.next(record);
      file.append(record).append("\r\n");
    }
    return file;
  }();
  return bytes;
}

const std::string& utf8File() {
  static const std::string bytes = *kuwake::services::decodeCp932(cp932File());
  return bytes;
}

// Runs first, while the tables are not made yet: one iteration is the one time they are.
void BM_FirstUseOfTables(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(kuwake::services::Cp932Unicode::tables().cp932Of(U'\u583A'));
  }
}
BENCHMARK(BM_FirstUseOfTables)->Iterations(1)->Unit(benchmark::kMillisecond);

// One whole recognition per iteration: the file fed from its start until the form is
// settled, each piece copied first into a buffer of the reader's size, as read() does. The
// CP932 file is settled after the first 32,768 bytes; the UTF-8 file is read to its end.
void BM_RecogniseForm(benchmark::State& state) {
  const std::string& file = state.range(0) == 1 ? utf8File() : cp932File();
  std::vector<char> buffer(kPieceBytes);
  std::size_t fed = 0;
  for (auto _ : state) {
    kuwake::services::FormRecognition recognition;
    for (std::size_t offset = 0; offset < file.size(); offset += kPieceBytes) {
      const std::size_t piece = std::min(kPieceBytes, file.size() - offset);
      std::memcpy(buffer.data(), file.data() + offset, piece);
      fed += piece;
      if (!recognition.feed(std::string_view(buffer.data(), piece))) break;
    }
    benchmark::DoNotOptimize(recognition.form());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(fed));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_RecogniseForm)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same through the program's own reader: one whole recognition per iteration of a file
// on disk (in the page cache after the first), opened as a run opens its source.
void BM_RecogniseFileForm(benchmark::State& state) {
  const std::string& file = state.range(0) == 1 ? utf8File() : cp932File();
  const std::string name =
      (std::filesystem::temp_directory_path() / ("kuwake-forms-" + std::to_string(::getpid()))).string();
  std::ofstream(name, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
  for (auto _ : state) {
    kuwake::services::InputFile source = kuwake::services::InputFile::openForInput(name);
    benchmark::DoNotOptimize(source.recogniseForm());
  }
  std::filesystem::remove(name);
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_RecogniseFileForm)->ArgName("utf8")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The UTF-8 records that name 堺市, each seen as CP932 as the run will see it.
void BM_SeeUtf8RecordAsCp932(benchmark::State& state) {
  std::vector<std::string> records;
  std::string_view rest = utf8File();
  while (records.size() < 4096) {
    const std::size_t end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, end);
    if (line.find(kUtf8City) != std::string_view::npos) records.emplace_back(line);
    rest.remove_prefix(end + 2);
  }
  kuwake::services::Utf8Record record;
  std::size_t k = 0;
  for (auto _ : state) {
    record.assign(records[k++ % records.size()]);
    benchmark::DoNotOptimize(record.cp932().data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SeeUtf8RecordAsCp932);

}  // namespace

BENCHMARK_MAIN();
