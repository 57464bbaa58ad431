// kuwake_bench_data: writes a conversion table and a source file of generated records for
// the whole-program benchmark. The same arguments always give the same bytes. With the
// shape "long", each line of the source holds as many of 堺市's addresses as fit in 32,000
// bytes (about a thousand), the shape that makes a record loop that moves a line's tail
// at every inserted ward quadratic.
//   kuwake_bench_data SEED TABLE_ENTRIES RECORDS TABLE_FILE SOURCE_FILE [records|long]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench_data.h"

namespace {

constexpr std::size_t kLongLineBytes = 32000;

bool writeFile(const char* name, const std::string& bytes) {
  // If the open fails, the stream is already in a failed state, the write does nothing and the
  // result is false.
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::cerr << "usage: kuwake_bench_data SEED TABLE_ENTRIES RECORDS TABLE_FILE SOURCE_FILE "
                 "[records|long]\n";
    return 2;
  }
  const std::string shape = argc == 7 ? argv[6] : "records";
  if (shape != "records" && shape != "long") {
    std::cerr << "kuwake_bench_data: the shape is records or long\n";
    return 2;
  }
  const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  const std::size_t entries = std::strtoull(argv[2], nullptr, 10);
  const std::uint64_t records = std::strtoull(argv[3], nullptr, 10);
  if (entries < 1 || entries > 1000) {
    std::cerr << "kuwake_bench_data: TABLE_ENTRIES is 1 to 1000\n";
    return 2;
  }

  const kuwake::bench::BenchTable table = kuwake::bench::makeBenchTable(entries, seed);
  if (!writeFile(argv[4], table.fileBytes)) {
    std::cerr << "kuwake_bench_data: cannot write " << argv[4] << "\n";
    return 1;
  }
  kuwake::bench::RecordMaker maker(table, seed + 1);
  std::string chunk;
  std::string record;
  std::ofstream source(argv[5], std::ios::binary | std::ios::trunc);
  for (std::uint64_t k = 0; k < records && source; ++k) {
    if (shape == "long") {
      maker.nextLong(record, kLongLineBytes);
    } else {
      maker.next(record);
    }
    chunk.append(record).append("\r\n");
    if (chunk.size() >= (1u << 20) || k + 1 == records) {
      source.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      chunk.clear();
    }
  }
  if (!source.flush()) {
    std::cerr << "kuwake_bench_data: cannot write " << argv[5] << "\n";
    return 1;
  }
  std::cout << table.towns.size() << " towns, " << table.entries << " entries\n";
  return 0;
}
