// Real faults end in the fatal report with their code and status 2, and leave what was
// written before them in place.
#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"
#include "support/screen_texts.h"

namespace kuwake::testing {
namespace {

TEST(Faults, ConversionTableProblemsStopBeforeThePrompt) {
  const struct {
    const char* table;  // nullptr: no table file
    std::string report;
  } cases[] = {
      {nullptr, "KUWAKE [110行]:エラー[63]\nファイルまたはフォルダが見つからないか、開けません: 変換テーブル.DAT\n" +
                    kTableHint},
      {"", "KUWAKE [110行]:エラー[54]\n"
           "ファイルを読めません（空のファイルか、読み取りの障害です）: 変換テーブル.DAT"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    if (c.table) writeBytes(folder / "変換テーブル.DAT", c.table);
    const ProgramResult result = runProgram(folder.path(), "1\n");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.output, "\n" + c.report + kPressAnyKey);
  }
}

TEST(Faults, OverlongTableLineIsError15) {
  TempFolder folder;
  writeBytes(folder / "変換テーブル.DAT", ";\r\n" + std::string(32768, 'a'));
  const ProgramResult result = runProgram(folder.path(), "");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_TRUE(result.output.starts_with("\nKUWAKE [110行]:エラー[15]\n")) << result.output;
}

TEST(Faults, FullDiskIsError67AndKeepsWhatWasWritten) {
  KuwakeFolder folder;
  std::string source;
  std::string converted;
  std::string rejected;
  for (int i = 0; i < 20000; ++i) {
    if (i % 3 == 0) {
      source += "堺市未知町" + std::to_string(i) + "\r\n";
      converted += "堺市未知町" + std::to_string(i) + "\r\n";
      rejected += "堺市未知町" + std::to_string(i) + "\r\n";
    } else {
      source += "堺市黒山" + std::to_string(i) + "\r\n";
      converted += "堺市美原区黒山" + std::to_string(i) + "\r\n";
    }
  }
  folder.writeText("a.csv", source);
  const std::string sourceBytes = readBytes(folder / "a.csv");
  ProgramOptions options;
  options.fileSizeLimit = 64 * 1024;
  const ProgramResult result = folder.run("1\na.csv\n\n", options);

  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_TRUE(result.output.starts_with(kModePrompt + "変換元ファイル名=a.csv 変換中."));
  EXPECT_TRUE(result.output.ends_with(".\nKUWAKE [430行]:エラー[67]\nディスクがいっぱいか、書き込めません: a_NEW.csv" +
                                      kPressAnyKey))
      << result.output;
  // Cut back to the last whole record below the limit, then the closing mark.
  const std::string written = readBytes(folder / "a_NEW.csv");
  ASSERT_TRUE(written.ends_with("\r\n\x1A"));
  EXPECT_LE(written.size(), 64u * 1024);
  EXPECT_GT(written.size(), 64u * 1024 - 30);
  EXPECT_TRUE(cp932(converted).starts_with(written.substr(0, written.size() - 1)));
  // The reject file, below the limit, keeps whole records and its closing mark.
  const std::string writtenRejects = readBytes(folder / "a_x.csv");
  ASSERT_TRUE(writtenRejects.ends_with("\r\n\x1A"));
  EXPECT_EQ(writtenRejects.substr(0, writtenRejects.size() - 1),
            cp932(rejected).substr(0, writtenRejects.size() - 1));
  EXPECT_EQ(readBytes(folder / "a.csv"), sourceBytes);
}

// The disk fills exactly where a closing write goes: the converted file's closing mark, or
// a report block, written out as soon as it is complete. What was written before stays, the source unchanged.
TEST(Faults, FullDiskAtACloseIsError67) {
  std::string source;
  std::string converted;
  for (int i = 10000; i < 11000; ++i) {  // 1000 converted lines of 21 bytes
    source += "堺市黒山" + std::to_string(i) + "\r\n";
    converted += "堺市美原区黒山" + std::to_string(i) + "\r\n";
  }
  std::string threeHundredRuns;
  for (int run = 0; run < 300; ++run) threeHundredRuns += "a.csv\r\n";
  const struct {
    const char* what;
    std::string source;
    std::string list;  // empty: mode 1 on a.csv
    long limit;
    const char* report;
    std::string converted;
  } cases[] = {
      {"the closing mark of the converted file", source, "", 21000,
       "KUWAKE [440行]:エラー[67]\nディスクがいっぱいか、書き込めません: a_NEW.csv", cp932(converted)},
      {"the report of 300 runs", "堺市黒山1\r\n", threeHundredRuns, 4096,
       "KUWAKE [450行]:エラー[67]\nディスクがいっぱいか、書き込めません: 変換結果",
       cp932("堺市美原区黒山1\r\n") + "\x1A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KuwakeFolder folder;
    folder.writeText("a.csv", c.source);
    writeBytes(folder / "list.txt", c.list);
    ProgramOptions options;
    options.fileSizeLimit = c.limit;
    const ProgramResult result =
        folder.run(c.list.empty() ? "1\na.csv\n\n" : "9\nlist.txt\n\n", options);

    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.output.find(c.report), std::string::npos) << result.output;
    EXPECT_EQ(readBytes(folder / "a_NEW.csv"), c.converted);
    EXPECT_EQ(readBytes(folder / "a_x.csv"), "\x1A");
    EXPECT_EQ(readBytes(folder / "a.csv"), cp932(c.source));
  }
}

// A file-size limit at a multiple of the write buffer, in one file or in the second of a
// list: error 67, the converted file cut back to whole records with its mark, the blocks
// of finished files kept in the report.
TEST(Faults, FullDiskAtABufferBoundaryIsError67) {
  std::string source;
  std::string converted;
  for (int i = 0; i < 60000; ++i) {  // about 1.3 MB converted
    source += "堺市黒山" + std::to_string(i) + "\r\n";
    converted += "堺市美原区黒山" + std::to_string(i) + "\r\n";
  }
  const struct {
    const char* what;
    long limit;
    const char* input;
    const char* report;  // what the report file holds, UTF-8
  } cases[] = {
      {"128 KiB", 128 * 1024, "1\nbig.csv\n\n", ""},
      {"1024 KiB", 1024 * 1024, "1\nbig.csv\n\n", ""},
      {"the second file of a list", 128 * 1024, "9\nlist.txt\n\n",
       "\r\na.csvを変換しました。\r\n\r\nデータ総数  1 \r\n変換データ  1 \r\n"
       "変換できなかったデータ  0 \r\n\x1A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KuwakeFolder folder;
    folder.writeText("big.csv", source);
    folder.writeText("a.csv", "堺市黒山1\r\n");
    writeBytes(folder / "list.txt", "a.csv\r\nbig.csv\r\n");
    ProgramOptions options;
    options.fileSizeLimit = c.limit;
    const ProgramResult result = folder.run(c.input, options);

    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.output.find("KUWAKE [430行]:エラー[67]\nディスクがいっぱいか、書き込めません: big_NEW.csv"),
              std::string::npos)
        << result.output;
    const std::string written = readBytes(folder / "big_NEW.csv");
    ASSERT_TRUE(written.ends_with("\r\n\x1A"));
    EXPECT_LE(written.size(), static_cast<std::size_t>(c.limit));
    EXPECT_TRUE(cp932(converted).starts_with(written.substr(0, written.size() - 1)));
    EXPECT_EQ(readBytes(folder / "big_x.csv"), "\x1A");
    EXPECT_EQ(singleReportBytes(folder.path()), cp932(c.report) + (*c.report ? "" : "\x1A"));
  }
}

// Started with its standard output closed, the program must not take descriptor 1 for
// the report and write its screen text into it.
TEST(Faults, AClosedStandardOutputIsNotTheReport) {
  KuwakeFolder folder;
  folder.writeText("a.csv", "堺市黒山1\r\n");
  ProgramOptions options;
  options.closedOutput = true;
  const ProgramResult result = folder.run("1\na.csv\n\n", options);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(singleReportBytes(folder.path()),
            cp932("\r\na.csvを変換しました。\r\n\r\nデータ総数  1 \r\n変換データ  1 \r\n"
                  "変換できなかったデータ  0 \r\n\x1A"));
  EXPECT_EQ(folder.readText("a_NEW.csv"), "堺市美原区黒山1\r\n\x1A");
}

// The program with the fault library in front of the C library, one of its calls failing
// with errorNumber as the switch says.
ProgramResult runFailing(const KuwakeFolder& folder, std::string_view input, const char* shimSwitch,
                         int errorNumber) {
  ProgramOptions options;
  options.environment = {{"LD_PRELOAD", KUWAKE_FAULT_PRELOAD},
                         {shimSwitch, std::to_string(errorNumber)}};
  return folder.run(input, options);
}

// Without its signal handling a Ctrl+C would end the program with its files half written:
// a handler the system refuses stops it before the first prompt, and nothing is created.
TEST(Faults, RefusedSignalHandlingIsAnInternalFault) {
  KuwakeFolder folder;
  const ProgramResult result = runFailing(folder, "1\n", "KUWAKE_SHIM_SIGACTION_ERRNO", EINVAL);
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.output, "\n続行不可能なエラーが発生しました KUWAKE [100行]" + kPressAnyKey);
  EXPECT_TRUE(reportFilesIn(folder.path()).empty());
}

TEST(Faults, LongLineInASourceIsError15) {
  KuwakeFolder folder;
  writeBytes(folder / "a.csv", "ok\r\n" + std::string(32768, 'a') + "\r\n");
  const ProgramResult result = folder.run("1\na.csv\n\n");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.output, kModePrompt + "変換元ファイル名=a.csv 変換中\nKUWAKE [430行]:エラー[15]\n" +
                               "1行が長すぎます（32767バイトまで）: a.csv" + kPressAnyKey);
  EXPECT_EQ(readBytes(folder / "a_NEW.csv"), "ok\r\n\x1A");
}

}  // namespace
}  // namespace kuwake::testing
