// Files nobody checked, through the real program: sources in the wrong encoding or cut
// short, odd line ends, hand-edited tables, lists of odd names. Each either converts
// exactly as the rules say, or ends in the fatal report with its code; no file it was
// given changes unless it is named as an output.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/screen_texts.h"

namespace kuwake::testing {
namespace {

// Input is not echoed into the captured output, so the expected console text runs straight from
// the second prompt into the first 変換中 line. A mode answer of 1 leads to this prompt, and 9 to the
// one in kList.
const std::string kOneFile = kModePrompt + "変換元ファイル名=";
const std::string kList = kModePrompt + "ファイル名一覧ファイル名=";

// Literals here are UTF-8, while the table and most sources are CP932. Stray bytes such as "\x82"
// are no valid UTF-8, so the cases join them on with + outside this call.
std::string c(std::string_view utf8Text) { return cp932(utf8Text); }

// Expected only when a record was rejected and the run reached its end. A run that stops with a
// fatal report shows no such warning, even if it had already rejected a record.
std::string rejectWarning(const std::string& rejectName) {
  return "変換できなかった地名があります。\n" + rejectName + "を見てください。\n";
}

// The leading newline ends a 変換中 line that is still open, since that line gets its own newline
// only when its file is finished. After a finished file the same newline shows as an empty line.
// location is the number printed before 行, so a case pins the place of the error as well as its
// code.
std::string fatal(int location, int code, const std::string& message) {
  return "\nKUWAKE [" + std::to_string(location) + "行]:エラー[" + std::to_string(code) + "]\n" +
         message + kPressAnyKey;
}

// Files are made in the order given, so a folder must stand before the files inside it. For a
// folder the bytes are ignored.
struct File {
  std::string name;   // UTF-8; a name ending in "/" is a folder
  std::string bytes;  // CP932
};

// One run of the program in a fresh folder, with all that is expected of it. The cases are written
// as plain aggregates, so the order of the fields matters.
struct HostileCase {
  const char* what;
  std::vector<File> files;
  // The answers one per line, beginning with the mode and then the file name.
  std::string input;
  int status;
  std::string console;  // the whole output, UTF-8
  // Output files and their bytes; none for a file that must not exist.
  std::vector<std::pair<std::string, std::optional<std::string>>> outputs;
  // Last and with a default, so that a case names a table only when the table is what it tests.
  std::string table = c(kSmallTable);
};

// A table whose towns and variants fill exactly `entries` slots (996 from 166 lines of
// 向ヶ丘町, then single towns), 黒山 in the last one, all in the section of 堺区.
std::string tableOfEntries(int entries) {
  // A bare mark opens the first section. It needs no ward name, as the ward follows from the
  // section's position and not from the text after the semicolon.
  std::string table = ";\r\n";
  for (int line = 0; line < 166; ++line) table += c("向ヶ丘町\r\n");
  // Each pass fills one slot and 黒山 takes the last. For 1000 entries the loop adds t996, t997 and
  // t998, so 996 + 3 + 1 = 1000; for 1001 it adds t999 too, and 黒山 is the entry that no longer
  // fits. entries must be at least 997.
  for (int entry = 996; entry < entries - 1; ++entry) table += "t" + std::to_string(entry) + "\r\n";
  return table + c("黒山\r\n");
}

// A name of exactly `bytes` bytes in a folder of 200 bytes, as no part may pass 255.
const std::string kLongFolder(200, 'd');
// The 1 is the slash and the 4 is ".csv": for 256 bytes the name gets 256 - 200 - 1 - 4 = 51
// letters n. bytes must be at least 205, as the subtraction is unsigned and would wrap round below
// that.
std::string nameOfLength(std::size_t bytes) {
  return kLongFolder + "/" + std::string(bytes - kLongFolder.size() - 1 - 4, 'n') + ".csv";
}
// Takes off the four bytes of ".csv" and adds eight, so an output name is four bytes longer than
// its source: 256 becomes 260, and 260 becomes 264.
std::string convertedNameOf(const std::string& name) {
  return name.substr(0, name.size() - 4) + "_NEW.csv";
}

std::vector<HostileCase> sourceCases() {
  const std::string limitLine = std::string(32767 - c("堺市黒山1").size(), 'a') + c("堺市黒山1");
  // Rules the expected bytes follow: a rejected record stands unchanged in both outputs; a last
  // line without a terminator gets one; a CRLF or CR source gives CRLF records and a closing 0x1A,
  // even in an empty reject file, while an LF source gets no mark. In the first case the first,
  // third and fourth records are rejected, because a stray byte touches the town. Junk before the
  // city does no harm, even a lead byte that would pair with the first byte of 堺.
  return {
      {"invalid CP932: a lead byte at a line end, 0x80, 0xA0, 0xFD to 0xFF",
       {{"a.csv", c("堺市黒山") + "\x82\r\n" +                 // the lead byte ends the town
                      "\x80\xA0\xFD\xFE\xFF" + c("堺市黒山1\r\n") +  // junk before the city
                      c("堺市") + "\xFD" + c("黒山1\r\n") +            // junk inside the town
                      c("堺市") + "\x82 " + c("黒山1\r\n") +           // a lead byte eats the space
                      "\x88" + c("堺市黒山2\r\n")}},                   // 堺市 from a trail byte on
       "1\na.csv\n\n",
       0,
       kOneFile + "a.csv 変換中\n" + rejectWarning("a_x.csv") + kClosing,
       {{"a_NEW.csv", c("堺市黒山") + "\x82\r\n\x80\xA0\xFD\xFE\xFF" + c("堺市美原区黒山1\r\n") +
                          c("堺市") + "\xFD" + c("黒山1\r\n") + c("堺市") + "\x82 " +
                          c("黒山1\r\n") + "\x88" + c("堺市美原区黒山2\r\n") + "\x1A"},
        {"a_x.csv", c("堺市黒山") + "\x82\r\n" + c("堺市") + "\xFD" + c("黒山1\r\n") + c("堺市") +
                        "\x82 " + c("黒山1\r\n") + "\x1A"}}},
      {"0x1A inside the file is data; only the last byte is the end mark",
       {{"a.csv", c("堺市黒山1") + "\x1A" + c("堺市鳳東町2\r\n") + "\x1A\r\n" +
                      c("堺市三原台1-1-1") + "\x1A"}},
       "1\na.csv\n\n",
       0,
       kOneFile + "a.csv 変換中\n" + kClosing,
       {{"a_NEW.csv", c("堺市美原区黒山1") + "\x1A" + c("堺市西区鳳東町2\r\n") + "\x1A\r\n" +
                          c("堺市南区三原台1-1-1\r\n") + "\x1A"},
        {"a_x.csv", "\x1A"}}},
      {"a line of exactly 32,767 bytes is converted, and may grow past the limit",
       {{"a.csv", limitLine + "\r\n" + c("堺市黒山2")}},
       "1\na.csv\n\n",
       0,
       kOneFile + "a.csv 変換中\n" + kClosing,
       {{"a_NEW.csv", limitLine.substr(0, limitLine.size() - c("黒山1").size()) +
                          c("美原区黒山1\r\n堺市美原区黒山2\r\n") + "\x1A"}}},
      {"32,767 bytes ended by the end mark",
       {{"a.csv", std::string(32767, 'b') + "\x1A"}},
       "1\na.csv\n\n",
       0,
       kOneFile + "a.csv 変換中\n" + kClosing,
       {{"a_NEW.csv", std::string(32767, 'b') + "\r\n\x1A"}}},
      {"32,768 bytes in a last line without a terminator",
       {{"a.csv", "ok\r\n" + std::string(32768, 'c')}},
       "1\na.csv\n\n",
       2,
       kOneFile + "a.csv 変換中" + fatal(430, 15, "1行が長すぎます（32767バイトまで）: a.csv"),
       {{"a_NEW.csv", "ok\r\n\x1A"}, {"a_x.csv", "\x1A"}}},
      {"records converted and rejected before a line over the limit are written first",
       {{"a.csv", c("堺市黒山1\r\nok\r\n堺市八番町1\r\n") + std::string(32768, 'c') + "\r\n" +
                      c("堺市黒山2\r\n")}},
       "1\na.csv\n\n",
       2,
       kOneFile + "a.csv 変換中" + fatal(430, 15, "1行が長すぎます（32767バイトまで）: a.csv"),
       {{"a_NEW.csv", c("堺市美原区黒山1\r\nok\r\n堺市八番町1\r\n") + "\x1A"},
        {"a_x.csv", c("堺市八番町1\r\n") + "\x1A"}}},
      {"CR-only line ends",
       {{"a.csv", c("堺市黒山1\r堺市鳳東町2\r")}},
       "1\na.csv\n\n",
       0,
       kOneFile + "a.csv 変換中\n" + kClosing,
       {{"a_NEW.csv", c("堺市美原区黒山1\r\n堺市西区鳳東町2\r\n") + "\x1A"}}},
      {"LF-only line ends make two records, written back with LF and no closing mark",
       {{"a.csv", c("堺市黒山1\n堺市鳳東町2\n")}},
       "1\na.csv\n\n",
       0,
       kOneFile + "Shift_JIS・LF 改行として変換します\na.csv 変換中\n" + kClosing,
       {{"a_NEW.csv", c("堺市美原区黒山1\n堺市西区鳳東町2\n")}, {"a_x.csv", ""}}},
      {"a file of a single CR is one empty record",
       {{"a.csv", "\r"}},
       "1\na.csv\n\n",
       0,
       kOneFile + "a.csv 変換中\n" + kClosing,
       {{"a_NEW.csv", "\r\n\x1A"}, {"a_x.csv", "\x1A"}}},
  };
}

std::vector<HostileCase> tableCases() {
  // Four towns whose fate depends on the table alone. The first two are rejected in both cases
  // that use this source.
  const std::string source = c("堺市八番町1\r\n堺市九番町1\r\n堺市遠里小野町1\r\n堺市黒山1\r\n");
  // A section's number picks the ward, so marks eight and nine give none although their text reads
  // 八区 and 九区. In the second case 黒山 stands after the empty line and is never reached, so its
  // record stays as it was. With 1001 entries the run ends while the table loads: no prompt is
  // shown, the answers go unused and no output may exist.
  return {
      {"more than seven section marks: wards 8 and 9 name no ward",
       {{"a.csv", source}},
       "1\na.csv\n\n",
       0,
       kOneFile + "a.csv 変換中\n" + rejectWarning("a_x.csv") + kClosing,
       {{"a_NEW.csv", c("堺市八番町1\r\n堺市九番町1\r\n堺市堺区遠里小野町1\r\n堺市美原区黒山1\r\n") +
                          "\x1A"},
        {"a_x.csv", c("堺市八番町1\r\n堺市九番町1\r\n") + "\x1A"}},
       c(std::string(kSmallTable) + ";八区\r\n八番町\r\n;九区\r\n九番町\r\n")},
      {"an empty table line ends every search",
       {{"a.csv", source}},
       "1\na.csv\n\n",
       0,
       kOneFile + "a.csv 変換中\n" + rejectWarning("a_x.csv") + kClosing,
       {{"a_NEW.csv", c("堺市八番町1\r\n堺市九番町1\r\n堺市堺区遠里小野町1\r\n堺市黒山1\r\n") + "\x1A"}},
       c(";堺区\r\n遠里小野町\r\n\r\n;美原区\r\n黒山\r\n")},
      {"exactly 1000 entries load, the last one found",
       {{"a.csv", c("堺市黒山1\r\n")}},
       "1\na.csv\n\n",
       0,
       kOneFile + "a.csv 変換中\n" + kClosing,
       {{"a_NEW.csv", c("堺市堺区黒山1\r\n") + "\x1A"}},
       tableOfEntries(1000)},
      {"a 1001st entry is error 9 before the prompt",
       {{"a.csv", c("堺市黒山1\r\n")}},
       "1\na.csv\n\n",
       2,
       fatal(110, 9, "表に入りきりません（変換テーブルは1000件まで）"),
       {{"a_NEW.csv", std::nullopt}},
       tableOfEntries(1001)},
  };
}

std::vector<HostileCase> listCases() {
  std::string longList;
  for (int line = 0; line < 10000; ++line) {
    // Over 10,000 lines each of the first four kinds comes ten times, and the other 9,960 lines
    // name files that do not exist.
    switch (line % 1000) {
      case 0: longList += "a.csv"; break;
      // Only the line end below is added.
      case 1: break;  // an empty line
      case 2: longList += "sub"; break;
      case 3: longList += " a.csv"; break;  // used whole: no such file
      default: longList += "missing" + std::to_string(line) + ".csv";
    }
    longList += "\r\n";
  }
  // Only the ten lines that name a.csv are announced; the others are passed over without a word.
  // Each run replaces a_NEW.csv, so the file holds one conversion and not ten.
  std::string tenRuns;
  for (int run = 0; run < 10; ++run) tenRuns += "a.csv 変換中\n";
  const std::string a = c("堺市黒山1\r\n");
  // Also what a second conversion gives: 堺市美原区黒山1 already has its ward, so it is rejected
  // unchanged. That is why a_NEW_NEW.csv and a_NEW_x.csv are both expected to equal this.
  const std::string converted = c("堺市美原区黒山1\r\n") + "\x1A";
  // A wildcard stops the whole list at its line, with earlier outputs kept and later lines not
  // run. The three long names mark the limit of 260 bytes from both sides: 256 passes with an
  // output name of 260, 260 fails only when its output of 264 is opened (location 410), and 261
  // fails already as a source (location 400).
  return {
      {"10,000 lines with empty lines, folders and missing names",
       {{"a.csv", a}, {"sub/", ""}, {"list.txt", longList}},
       "9\nlist.txt\n\n",
       0,
       kList + tenRuns + kClosing,
       {{"a_NEW.csv", converted}}},
      {"a * in a listed name is error 55 after the runs before it",
       {{"a.csv", a}, {"b.csv", a}, {"list.txt", "a.csv\r\nb*.csv\r\nb.csv\r\n"}},
       "9\nlist.txt\n\n",
       2,
       kList + "a.csv 変換中\n" + fatal(320, 55, "ファイル名が正しくないか、その名前では使えません: b*.csv"),
       {{"a_NEW.csv", converted}, {"b_NEW.csv", std::nullopt}}},
      {"a ? in a listed name is error 55",
       {{"a.csv", a}, {"list.txt", "a?.csv\r\n"}},
       "9\nlist.txt\n\n",
       2,
       kList + fatal(320, 55, "ファイル名が正しくないか、その名前では使えません: a?.csv"),
       {{"a_NEW.csv", std::nullopt}}},
      {"a name of 256 bytes converts: its output name has 260",
       {{kLongFolder + "/", ""}, {nameOfLength(256), a}, {"list.txt", nameOfLength(256) + "\r\n"}},
       "9\nlist.txt\n\n",
       0,
       kList + nameOfLength(256) + " 変換中\n" + kClosing,
       {{convertedNameOf(nameOfLength(256)), converted}}},
      {"a name of 260 bytes opens, but its output name of 264 is error 55",
       {{kLongFolder + "/", ""}, {nameOfLength(260), a}, {"list.txt", nameOfLength(260) + "\r\n"}},
       "9\nlist.txt\n\n",
       2,
       kList + fatal(410, 55, "ファイル名が正しくないか、その名前では使えません: " + convertedNameOf(nameOfLength(260))),
       {{convertedNameOf(nameOfLength(260)), std::nullopt}}},
      {"a name of 261 bytes is error 55 when opened",
       {{kLongFolder + "/", ""}, {nameOfLength(261), a}, {"list.txt", nameOfLength(261) + "\r\n"}},
       "9\nlist.txt\n\n",
       2,
       kList + fatal(400, 55, "ファイル名が正しくないか、その名前では使えません: " + nameOfLength(261)),
       {}},
      {"a source that an earlier line wrote as its output",
       {{"a.csv", a}, {"list.txt", "a.csv\r\na_NEW.csv\r\n"}},
       "9\nlist.txt\n\n",
       0,
       kList + "a.csv 変換中\na_NEW.csv 変換中\n" + rejectWarning("a_NEW_x.csv") + kClosing,
       {{"a_NEW.csv", converted}, {"a_NEW_NEW.csv", converted}, {"a_NEW_x.csv", converted}}},
      // An output replaces whatever stands at its name, so the operator's b_NEW.csv, a
      // source of the first line, holds b's conversion after the second.
      {"a source that a later line replaces as its output",
       {{"b.csv", a}, {"b_NEW.csv", c("堺市鳳東町3\r\n")}, {"list.txt", "b_NEW.csv\r\nb.csv\r\n"}},
       "9\nlist.txt\n\n",
       0,
       kList + "b_NEW.csv 変換中\nb.csv 変換中\n" + kClosing,
       {{"b_NEW_NEW.csv", c("堺市西区鳳東町3\r\n") + "\x1A"}, {"b_NEW.csv", converted}}},
  };
}

// The checks are EXPECTs, so one wrong result does not hide the others, and the loops in the tests
// go on to the next case. The trace puts the case's name on each failure.
void runCase(const HostileCase& hostile) {
  SCOPED_TRACE(hostile.what);
  KuwakeFolder folder;
  // Written for each case, as the program reads its table from the folder it runs in.
  writeBytes(folder / "変換テーブル.DAT", hostile.table);
  for (const File& file : hostile.files) {
    if (file.name.ends_with('/')) {
      std::filesystem::create_directory(folder / file.name);
    } else {
      writeBytes(folder / file.name, file.bytes);
    }
  }
  const ProgramResult result = folder.run(hostile.input);

  EXPECT_EQ(result.exitStatus, hostile.status);
  EXPECT_EQ(result.output, hostile.console);
  // Only outputs the case names are compared. One left out, as a_x.csv often is, may hold
  // anything; a file that must not appear has to be listed with nullopt.
  for (const auto& [name, bytes] : hostile.outputs) {
    if (!bytes) {
      EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    } else if (std::filesystem::exists(folder / name)) {
      EXPECT_EQ(readBytes(folder / name), *bytes) << name;
    } else {
      ADD_FAILURE() << name << " is missing";
    }
  }
  // Every file given that is not named as an output is exactly as it was.
  for (const File& file : hostile.files) {
    // A given file may also be an output, as b_NEW.csv is in the last list case. It is rightly
    // replaced there, and its new bytes were compared above.
    const bool isOutput = std::any_of(hostile.outputs.begin(), hostile.outputs.end(),
                                      [&](const auto& output) { return output.first == file.name; });
    if (file.name.ends_with('/') || isOutput) continue;
    EXPECT_EQ(readBytes(folder / file.name), file.bytes) << file.name;
  }
  EXPECT_EQ(readBytes(folder / "変換テーブル.DAT"), hostile.table);
}

TEST(HostileFiles, Sources) {
  for (const HostileCase& hostile : sourceCases()) runCase(hostile);
}

TEST(HostileFiles, ConversionTables) {
  for (const HostileCase& hostile : tableCases()) runCase(hostile);
}

TEST(HostileFiles, ListFiles) {
  for (const HostileCase& hostile : listCases()) runCase(hostile);
}

// Hundreds of megabytes of short records: converted whole, while the program's memory
// stays what it is for a file of one block.
TEST(HostileFiles, HundredsOfMegabytesKeepMemoryFlat) {
  std::string block;
  std::string convertedBlock;
  for (int record = 0; record < 98; ++record) {
    block += "0123456789abcdefghijklmnopqrstuvwxyz,0123456789\r\n";
  }
  // Copied before the two addresses are added, as the plain records come out unchanged. The blocks
  // then differ only in the ward, six bytes: 4,840 bytes read and 4,846 written for each 100
  // records.
  convertedBlock = block;
  block += c("住所,堺市黒山1-2-3,山田\r\n堺市未知町1\r\n");
  convertedBlock += c("住所,堺市美原区黒山1-2-3,山田\r\n堺市未知町1\r\n");
  constexpr int kBlocksPerWrite = 100;
  constexpr int kWrites = 600;  // 600 * 100 blocks of about 5,000 bytes: 300 MB, 6,000,000 records
  std::string chunk;
  for (int i = 0; i < kBlocksPerWrite; ++i) chunk += block;

  KuwakeFolder smallFolder;  // its own: two runs in one second would share a report name
  writeBytes(smallFolder / "small.csv", block);
  KuwakeFolder folder;
  {
    // The stream lives in a block of its own, so that it is flushed and closed before the program
    // opens the file.
    std::ofstream out(folder / "big.csv", std::ios::binary);
    for (int i = 0; i < kWrites; ++i) out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    ASSERT_TRUE(out.good());
  }
  const ProgramResult small = smallFolder.run("1\nsmall.csv\n\n");
  const ProgramResult big = folder.run("1\nbig.csv\n\n");
  ASSERT_EQ(small.exitStatus, 0);
  ASSERT_EQ(big.exitStatus, 0) << big.output;
  // The 16 MB leave room for chance differences between two runs, yet are far below the 290 MB
  // that holding the source in memory would take.
  EXPECT_LT(big.peakMemoryKb, small.peakMemoryKb + 16 * 1024)
      << "small " << small.peakMemoryKb << " KB, big " << big.peakMemoryKb << " KB";

  std::ifstream converted(folder / "big_NEW.csv", std::ios::binary);
  std::string read(convertedBlock.size(), '\0');
  long mismatches = 0;
  // Compared block by block, so the test does not hold the file in memory either. Differences are
  // counted, as an EXPECT for each of the 60,000 blocks could flood the report.
  for (int i = 0; i < kWrites * kBlocksPerWrite; ++i) {
    converted.read(read.data(), static_cast<std::streamsize>(read.size()));
    mismatches += read != convertedBlock;
  }
  EXPECT_EQ(mismatches, 0);
  // Also what catches a file that ends early: a failed read can leave the previous block's bytes
  // in place and count as no mismatch, but this get then returns the end of file instead of the
  // mark.
  EXPECT_EQ(converted.get(), 0x1A);
  EXPECT_EQ(converted.get(), std::char_traits<char>::eof());
  // One rejected record of 13 bytes for each block, and the closing mark: 13 * 60,000 + 1 =
  // 780,001 bytes.
  EXPECT_EQ(std::filesystem::file_size(folder / "big_x.csv"),
            c("堺市未知町1\r\n").size() * kWrites * kBlocksPerWrite + 1);
  EXPECT_EQ(std::filesystem::file_size(folder / "big.csv"), chunk.size() * kWrites);
}

}  // namespace
}  // namespace kuwake::testing
