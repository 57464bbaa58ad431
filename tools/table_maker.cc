// kuwake_table_maker: makes the conversion table 変換テーブル.DAT from Japan Post's
// postal-code file KEN_ALL.CSV (the whole country, one prefecture, or an excerpt of it).
//
//   kuwake_table_maker KEN_ALL.CSV                   writes the table to standard output
//   kuwake_table_maker KEN_ALL.CSV 変換テーブル.DAT  writes it to that file
//
// Only rows whose city column begins with 堺市 count; the rest of that column is the ward.
// The output holds seven sections in ward order, each opened by a line ";" + the ward's
// name, one town per line, CP932 and CR LF. The table is complete in memory before a byte
// is written, and a file that could not be written whole is removed, so a failure never
// leaves a table that looks finished. On failure a message goes to standard error and the
// exit status is not 0.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/ken_all_rows.h"
#include "tools/town_sections.h"

namespace {

enum class ExitStatus { kDone = 0, kFailed = 1, kUsage = 2 };

constexpr std::string_view kProgram = "kuwake_table_maker";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::runtime_error fileError(std::string_view operation, std::string_view path) {
  return std::runtime_error(std::string(operation) + " " + std::string(path) + ": " +
                            std::strerror(errno));
}

std::string readWholeFile(const char* path) {
  const FileHandle file(std::fopen(path, "rb"));
  if (!file) throw fileError("cannot open", path);
  std::string bytes;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
  if (std::ferror(file.get())) throw fileError("cannot read", path);
  return bytes;
}

// Lines end at LF, with a CR before it dropped: KEN_ALL.CSV ends its lines in CR LF, and
// neither byte is ever the second byte of a CP932 character. Rows are numbered from 1
// in messages.
kuwake::tools::TownSections readTowns(const char* path) {
  const std::string bytes = readWholeFile(path);
  kuwake::tools::SakaiTownReader reader;
  kuwake::tools::TownSections sections;
  std::string_view rest = bytes;
  for (std::size_t lineNumber = 1; !rest.empty(); ++lineNumber) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    try {
      if (const auto row = reader.read(line)) sections.add(row->ward, row->town);
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(std::string(path) + ":" + std::to_string(lineNumber) + ": " +
                               error.what());
    }
  }
  if (sections.empty()) throw std::runtime_error(std::string(path) + ": no town of the city");
  return sections;
}

void writeTable(std::string_view text, const char* path) {
  if (path == nullptr) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
      throw fileError("cannot write", "standard output");
    }
    return;
  }
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) throw fileError("cannot create", path);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return;
  if (!written) errno = writeErrno;
  const std::runtime_error error = fileError("cannot write", path);
  // A cut-off table must not pass for a finished one; a device named as the output is
  // no table and stays.
  std::error_code ignored;
  if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
  throw error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s KEN_ALL.CSV [OUTPUT_FILE]\n", kProgram.data());
    return static_cast<int>(ExitStatus::kUsage);
  }
  try {
    writeTable(readTowns(argv[1]).tableText(), argc == 3 ? argv[2] : nullptr);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", kProgram.data(), error.what());
    return static_cast<int>(ExitStatus::kFailed);
  }
  return static_cast<int>(ExitStatus::kDone);
}
