// Real faults end in the fatal report with their code and status 2, and leave what was
// written before them in place.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"

namespace kuwake::testing {
namespace {

const std::string kModePrompt = "(1)ファイル名を指定  [9]ファイル名一覧ファイル ";
const std::string kPressAnyKey = "\n任意のキーを押してください\n";

TEST(Faults, ConversionTableProblemsStopBeforeThePrompt) {
  const struct {
    const char* table;  // nullptr: no table file
    const char* report;
  } cases[] = {
      {nullptr, "KUWAKE [110行]:エラー[63]\nファイルまたはフォルダが見つかりません: 変換テーブル.DAT"},
      {"", "KUWAKE [110行]:エラー[54]\n"
           "ファイルの終わりを越えて読もうとしました（空のファイルです）: 変換テーブル.DAT"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    if (c.table) writeBytes(folder / "変換テーブル.DAT", c.table);
    const ProgramResult result = runProgram(folder.path(), "1\n");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.output, "\n" + std::string(c.report) + kPressAnyKey);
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
  for (int i = 0; i < 20000; ++i) {
    source += "堺市黒山" + std::to_string(i) + "\r\n";
    converted += "堺市美原区黒山" + std::to_string(i) + "\r\n";
  }
  folder.writeText("a.csv", source);
  const std::string sourceBytes = readBytes(folder / "a.csv");
  ProgramOptions options;
  options.fileSizeLimit = 64 * 1024;
  const ProgramResult result = folder.run("1\na.csv\n\n", options);

  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_TRUE(result.output.starts_with(kModePrompt + "変換元ファイル名=a.csv 変換中."));
  EXPECT_TRUE(result.output.ends_with(".\nKUWAKE [430行]:エラー[67]\nディスクがいっぱいです: a_NEW.csv" +
                                      kPressAnyKey))
      << result.output;
  const std::string written = readBytes(folder / "a_NEW.csv");
  EXPECT_EQ(written.size(), 64u * 1024);
  EXPECT_EQ(written, cp932(converted).substr(0, written.size()));
  EXPECT_EQ(readBytes(folder / "a.csv"), sourceBytes);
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
