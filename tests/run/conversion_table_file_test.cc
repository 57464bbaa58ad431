#include "run/conversion_table_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/failure.h"
#include "services/location.h"
#include "support/cp932.h"
#include "support/temp_folder.h"

namespace kuwake::run {
namespace {

using testing::cp932;

struct Loaded {
  std::vector<std::string> towns;  // every entry's town, in order
  int failureCode = 0;
};

// Writes bytes as a table file into a fresh folder and loads it by its full name.
Loaded loadBytes(std::string_view bytes) {
  const testing::TempFolder folder;
  const std::string name = (folder / "table.DAT").string();
  testing::writeBytes(name, bytes);
  Loaded loaded;
  try {
    const ward::ConversionTable table = loadConversionTable(name);
    for (std::size_t number = 1; number <= table.entryCount(); ++number) {
      loaded.towns.push_back(table.entry(number).town);
    }
  } catch (const services::Failure& failure) {
    loaded.failureCode = failure.code();
    EXPECT_EQ(failure.location(), services::Location::kLoadConversionTable);
  }
  return loaded;
}

TEST(LoadConversionTable, ReadsLinesByTheRecordRules) {
  const struct {
    std::string bytes;
    std::vector<std::string> towns;
  } cases[] = {
      {"\x1A", {""}},                              // one empty town line: an empty table
      {"\r\n", {""}},
      {cp932("町") + "\r\n\x1A", {cp932("町")}},  // the closing 0x1A is no line
      {";a\nb\nc", {"b", "c"}},                    // LF line ends, as a source may have
      {"a\r\nb\nc", {"a", "b\nc"}},                // LF alone ends no line of a CR LF file
      {"a\rb\r\nc", {"a", "b", "c"}},              // no terminator after the last line
      {std::string(32767, 'a') + "\r\n", {std::string(32767, 'a')}},
  };
  for (const auto& c : cases) {
    const Loaded loaded = loadBytes(c.bytes);
    EXPECT_EQ(loaded.failureCode, 0);
    EXPECT_EQ(loaded.towns, c.towns);
  }
}

// A table saved by today's editors: UTF-8 with or without the byte-order mark, LF line
// ends. Its towns are stored as their CP932 form, as if it had been saved in CP932.
TEST(LoadConversionTable, ReadsTheFormsOfASourceAndRefusesUtf16) {
  const std::vector<std::string> towns = {cp932("向ヶ丘町"), cp932("向ケ丘町"), cp932("向が丘町"),
                                          cp932("向ガ丘町"), cp932("向ヵ丘町"), cp932("向丘町"),
                                          cp932("～町")};
  const struct {
    const char* what;
    std::string bytes;
    int failureCode;
  } cases[] = {
      {"UTF-8, LF", ";堺区\n向ヶ丘町\n〜町\n", 0},
      {"UTF-8 with the mark, CR LF", "\xEF\xBB\xBF;堺区\r\n向ヶ丘町\r\n～町\r\n", 0},
      {"CP932, LF", cp932(";堺区\n向ヶ丘町\n～町\n"), 0},
      {"UTF-16 LE", "\xFF\xFE;\0a\0", 13},
      {"UTF-16 BE", "\xFE\xFF\0;\0a", 13},
      {"UTF-8 with a character CP932 lacks", ";堺区\n𠮷田町\n", 13},
      {"UTF-8 with the mark and a byte that is no UTF-8", "\xEF\xBB\xBF;\na\xFF\n", 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded loaded = loadBytes(c.bytes);
    EXPECT_EQ(loaded.failureCode, c.failureCode);
    if (c.failureCode == 0) {
      EXPECT_EQ(loaded.towns, towns);
    }
  }
}

TEST(LoadConversionTable, FailsOnMissingEmptyOverlongOrOverfullFiles) {
  std::string overfull;
  for (int line = 0; line < 1001; ++line) overfull += "a" + std::to_string(line) + "\r";
  EXPECT_EQ(loadBytes("").failureCode, 54);
  EXPECT_EQ(loadBytes(std::string(32768, 'a') + "\r\n").failureCode, 15);
  EXPECT_EQ(loadBytes(overfull).failureCode, 9);

  const testing::TempFolder empty;
  try {
    (void)loadConversionTable((empty / "table.DAT").string());
    ADD_FAILURE() << "a missing file loaded";
  } catch (const services::Failure& failure) {
    EXPECT_EQ(failure.code(), 63);
    EXPECT_EQ(failure.fileName(), (empty / "table.DAT").string());
  }
}

}  // namespace
}  // namespace kuwake::run
