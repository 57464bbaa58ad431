// Whole runs through the real program: the converted and reject files byte for byte, the
// report blocks with their running totals, the progress dots and the warning.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"
#include "support/screen_texts.h"

namespace kuwake::testing {
namespace {

using namespace std::string_literals;


// Decoded to UTF-8 so that it compares with the literals of this file; the closing 0x1A is the
// same byte in both encodings.
std::string reportOf(const KuwakeFolder& folder) { return utf8(singleReportBytes(folder.path())); }

// One report block as the program writes it. The total is passed apart from the two counts because
// it can exceed their sum: a record without 堺市 counts only in the total.
std::string block(const std::string& name, int total, int converted, int notConverted) {
  return "\r\n" + name + "を変換しました。\r\n\r\nデータ総数  " + std::to_string(total) +
         " \r\n変換データ  " + std::to_string(converted) + " \r\n変換できなかったデータ  " +
         std::to_string(notConverted) + " \r\n";
}

TEST(ConversionRun, WritesConvertedAndRejectedRecordsByteForByte) {
  KuwakeFolder folder;
  // The s suffix keeps the length of the literal; as a plain C string it would end at the NUL and
  // 末尾 would be lost.
  const std::string rejectedWithOddBytes = "鈴木,堺市未知町5\n続き\0末尾"s;  // lone LF and NUL
  // The record ends differ on purpose: CR LF, a lone CR after 黒山1, and only 0x1A after the last
  // record. Each comes out as CR LF, while the lone LF stays inside its record.
  folder.writeText("住所.csv", "山田,590-0001,大阪府堺市遠里小野町1-2-3\r\n"
                               "田中,大阪市北区梅田1\r\n" +
                                   rejectedWithOddBytes +
                                   "\r\n"
                                   "佐藤,堺市美原町黒山1\r"
                                   "伊藤,堺市北区百舌鳥赤畑町1\r\n"
                                   "高橋,堺市三原台2-11-7\x1A");
  const std::string source = readBytes(folder / "住所.csv");
  const ProgramResult result = folder.run("1\n住所.csv\n\n");

  EXPECT_EQ(result.exitStatus, 0);
  // Input is not echoed into the captured output, so the progress line follows the file name
  // prompt on the same line.
  EXPECT_EQ(result.output, kModePrompt + "変換元ファイル名=住所.csv 変換中\n" +
                               "変換できなかった地名があります。\n住所_x.csvを見てください。\n" +
                               kClosing);
  EXPECT_EQ(folder.readText("住所_NEW.csv"), "山田,590-0001,大阪府堺市堺区遠里小野町1-2-3\r\n"
                                            "田中,大阪市北区梅田1\r\n" +
                                                rejectedWithOddBytes +
                                                "\r\n"
                                                "佐藤,堺市美原区黒山1\r\n"
                                                "伊藤,堺市北区百舌鳥赤畑町1\r\n"
                                                "高橋,堺市中区三原台2-11-7\r\n\x1A");
  // A rejected record stands unchanged in both outputs. 北区百舌鳥赤畑町 lands here because its ward is
  // already there.
  EXPECT_EQ(readBytes(folder / "住所_x.csv"),
            cp932(rejectedWithOddBytes + "\r\n伊藤,堺市北区百舌鳥赤畑町1\r\n") + "\x1A");
  // Six records: 山田, 佐藤 and 高橋 are converted, 鈴木 and 伊藤 rejected, and 田中 in 大阪市 counts only in the
  // total, so 3 + 2 falls one short of 6.
  EXPECT_EQ(reportOf(folder), block("住所.csv", 6, 3, 2) + "\x1A");
  EXPECT_EQ(readBytes(folder / "住所.csv"), source);
}

TEST(ConversionRun, EmptySourceGivesMarkOnlyFilesAndNoWarning) {
  KuwakeFolder folder;
  folder.writeText("a.csv", "");
  const ProgramResult result = folder.run("1\na.csv\n\n");
  EXPECT_EQ(result.output, kModePrompt + "変換元ファイル名=a.csv 変換中\n" + kClosing);
  EXPECT_EQ(readBytes(folder / "a_NEW.csv"), "\x1A");
  EXPECT_EQ(readBytes(folder / "a_x.csv"), "\x1A");
  EXPECT_EQ(reportOf(folder), block("a.csv", 0, 0, 0) + "\x1A");
}

TEST(ConversionRun, OneDotPerTwentyRecords) {
  // The first element spells out std::pair so that the list's element type can be deduced. 19
  // records stop just short of a dot, 20 reach the first, and 41 give two with one record left
  // over.
  for (const auto& [records, dots] : {std::pair{19, ""}, {20, "."}, {41, ".."}}) {
    KuwakeFolder folder;
    std::string text;
    for (int i = 0; i < records; ++i) text += "x\r\n";
    folder.writeText("a.csv", text);
    const ProgramResult result = folder.run("1\na.csv\n\n");
    EXPECT_EQ(result.output,
              kModePrompt + "変換元ファイル名=a.csv 変換中" + dots + "\n" + kClosing)
        << records;
  }
}

TEST(ConversionRun, TotalsRunOnAcrossTheFilesOfAList) {
  KuwakeFolder folder;
  std::string first;
  for (int i = 0; i < 8; ++i) first += "堺市黒山" + std::to_string(i) + "\r\n";
  // An unknown town, and the city with no town after it.
  first += "堺市どこか1\r\n堺市\r\n";  // two rejected
  std::string second;
  for (int i = 0; i < 5; ++i) second += "堺市三原台1-1-" + std::to_string(i) + "\r\n";
  folder.writeText("first.csv", first);
  folder.writeText("second.csv", second);
  folder.writeText("list.txt", "first.csv\r\nsecond.csv\r\n");
  const ProgramResult result = folder.run("9\nlist.txt\n\n");
  EXPECT_EQ(result.exitStatus, 0);
  // The warning belongs to the run that rejected something; the counts run on.
  EXPECT_EQ(result.output, kModePrompt + "ファイル名一覧ファイル名=first.csv 変換中\n" +
                               "変換できなかった地名があります。\nfirst_x.csvを見てください。\n" +
                               "second.csv 変換中\n" + kClosing);
  // The second block adds its five converted records to the first: 10 + 5 = 15, 8 + 5 = 13, and 2
  // rejected stays 2. The 0x1A closes the report once, after the last block.
  EXPECT_EQ(reportOf(folder),
            block("first.csv", 10, 8, 2) + block("second.csv", 15, 13, 2) + "\x1A");
}

TEST(ConversionRun, ReplacesEarlierOutputsAndLinksPlantedAtTheirNames) {
  KuwakeFolder folder;
  folder.writeText("a.csv", "堺市黒山1\r\n");
  // Longer than the new conversion, so a file overwritten without being cut would show the old
  // tail.
  writeBytes(folder / "a_NEW.csv", "an earlier, longer conversion\r\n\x1A");
  writeBytes(folder / "precious.txt", "keep me");
  // The relative target resolves in the link's own folder. Writing through the link would replace
  // the text of precious.txt with the closing mark.
  std::filesystem::create_symlink("precious.txt", folder / "a_x.csv");
  const ProgramResult result = folder.run("1\na.csv\n\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(folder.readText("a_NEW.csv"), "堺市美原区黒山1\r\n\x1A");
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "a_x.csv"));
  EXPECT_EQ(readBytes(folder / "a_x.csv"), "\x1A");
  EXPECT_EQ(readBytes(folder / "precious.txt"), "keep me");
}

TEST(ConversionRun, SameFileTwiceInAListIsConvertedTwice) {
  KuwakeFolder folder;
  folder.writeText("a.csv", "堺市黒山1\r\n");
  folder.writeText("list.txt", "a.csv\r\na.csv\r\n");
  const ProgramResult result = folder.run("9\nlist.txt\n\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(folder.readText("a_NEW.csv"), "堺市美原区黒山1\r\n\x1A");
  // The second pass replaces a_NEW.csv, which keeps one record, but the report gets a second block
  // and its totals run on to 2.
  EXPECT_EQ(reportOf(folder), block("a.csv", 1, 1, 0) + block("a.csv", 2, 2, 0) + "\x1A");
}

}  // namespace
}  // namespace kuwake::testing
