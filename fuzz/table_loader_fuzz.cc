// Fuzz target: the conversion-table loader over an arbitrary "変換テーブル.DAT". The table
// holds at most 1000 entries, each town line followed by its variants in file order with
// the number of section marks before it; a town is found at its first entry before the
// first empty town. The only failures are 54 (empty file), 15 (overlong line) and 9 (full).
// The model is that of a CP932 table with CR or CR LF line ends; a table of another form
// (UTF-8, LF, UTF-16) is read by the rules of the sources, and is held only to load within
// the capacity or to fail with one of those codes or as unreadable text.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "run/conversion_table_file.h"
#include "services/failure.h"
#include "services/files/text_file.h"
#include "services/text/source_form.h"
#include "ward/conversion_table.h"
#include "ward/town_variants.h"

namespace {

using kuwake::fuzz::check;
namespace ward = kuwake::ward;

const char* const kTableFileName = "table.DAT";

struct Expected {
  std::vector<ward::ConversionEntry> entries;
  int failureCode = 0;
};

// What loading bytes gives, from the model of the lines and the rules of the table.
Expected expectedTable(std::string_view bytes) {
  Expected expected;
  if (bytes.empty()) {
    expected.failureCode = 54;
    return expected;
  }
  std::vector<kuwake::fuzz::ModelLine> lines = kuwake::fuzz::modelLines(bytes);
  // The first line is read before any end test: a file of one 0x1A gives one empty town.
  if (lines.empty()) lines.push_back({});
  std::size_t sectionNumber = 0;
  for (const kuwake::fuzz::ModelLine& line : lines) {
    if (line.text.size() > kuwake::services::kMaxLineBytes) {
      expected.failureCode = 15;
      return expected;
    }
    if (line.text.starts_with(';')) {
      ++sectionNumber;
      continue;
    }
    expected.entries.push_back({std::string(line.text), sectionNumber});
    for (std::string& variant : ward::foldVariants(line.text)) {
      expected.entries.push_back({std::move(variant), sectionNumber});
    }
    if (expected.entries.size() > ward::ConversionTable::kCapacity) {
      expected.failureCode = 9;
      return expected;
    }
  }
  return expected;
}

void writeTableFile(std::string_view bytes) {
  const int fd = open(kTableFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  check(fd >= 0, "create the table file");
  check(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
        "write the table file");
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The table file lives in a folder of this process's own.
  char folder[] = "/tmp/kuwake-table-fuzz-XXXXXX";
  check(mkdtemp(folder) != nullptr && chdir(folder) == 0, "a folder of its own");
  static const std::string kept = folder;
  std::atexit([] {
    unlink(kTableFileName);
    rmdir(kept.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  writeTableFile(bytes);
  kuwake::services::FormRecognition recognition;
  recognition.feed(bytes);
  if (!recognition.form().isClassic()) {
    try {
      const ward::ConversionTable table = kuwake::run::loadConversionTable(kTableFileName);
      check(table.entryCount() <= ward::ConversionTable::kCapacity, "at most 1000 entries");
    } catch (const kuwake::services::Failure& failure) {
      const int code = failure.code();
      check(code == 54 || code == 15 || code == 9 ||
                code == kuwake::services::error::kUnreadableText,
            "a table of another form fails only as a table or as unreadable text");
    }
    return 0;
  }
  const Expected expected = expectedTable(bytes);
  try {
    const ward::ConversionTable table = kuwake::run::loadConversionTable(kTableFileName);
    check(expected.failureCode == 0, "loads only what holds no fault");
    check(table.entryCount() <= ward::ConversionTable::kCapacity, "at most 1000 entries");
    check(table.entryCount() == expected.entries.size(), "every line and variant stored");
    std::map<std::string_view, std::size_t> firstEntries;
    bool endSeen = false;
    for (std::size_t number = 1; number <= table.entryCount(); ++number) {
      const ward::ConversionEntry& entry = table.entry(number);
      check(entry.town == expected.entries[number - 1].town &&
                entry.wardNumber == expected.entries[number - 1].wardNumber,
            "entries in file order, each with its section number");
      endSeen = endSeen || entry.town.empty();
      if (!endSeen) firstEntries.try_emplace(entry.town, number);
    }
    for (std::size_t number = 1; number <= table.entryCount(); ++number) {
      const std::string& town = table.entry(number).town;
      const auto first = firstEntries.find(town);
      const std::optional<std::size_t> found = table.findFirstEntry(town);
      check(first == firstEntries.end() ? !found : found == first->second,
            "a town is found at its first entry before the first empty town");
    }
  } catch (const kuwake::services::Failure& failure) {
    check(failure.code() == expected.failureCode && failure.code() != 0,
          "fails with the code of the fault the file holds");
  }
  return 0;
}
