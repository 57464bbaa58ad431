// The program started with arguments: the usage and version answers, wrong command lines,
// and the batch conversion of named sources, compared byte for byte with list mode.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/example_files.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"
#include "support/screen_texts.h"

namespace kuwake::testing {
namespace {

// Options for a run with arguments. Standard error is captured apart from standard output, so that
// a test can tell which of the two a message went to.
ProgramOptions withArguments(std::vector<std::string> arguments) {
  ProgramOptions options;
  options.arguments = std::move(arguments);
  options.captureErrors = true;
  // A key wait would block on an open input instead of ending at its end.
  options.keepInputOpen = true;
  return options;
}

// The bare names of the entries in folder, sorted because a directory iterator gives them in no
// fixed order.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A folder holding a copy of the example's files.
class ExampleFolder : public TempFolder {
 public:
  ExampleFolder() { copyExampleFiles(path()); }
};

TEST(CommandLine, HelpAndVersionAnswerWithoutATableOrAFile) {
  // whatever.csv does not exist, yet the exit status is 0: help is answered without regard to the
  // names that follow. The C locale must give the English text without the Japanese one.
  const struct {
    std::vector<std::string> arguments;
    const char* locale;
    std::vector<std::string> shown;    // texts the output holds
    std::vector<std::string> notShown;
  } cases[] = {
      {{"--help"}, "C.UTF-8", {"使い方: kuwake", "終了ステータス", "Usage: kuwake", "--table"}, {}},
      {{"-h", "whatever.csv"}, "C.UTF-8", {"使い方: kuwake", "Usage: kuwake"}, {}},
      {{"--help"}, "C", {"Usage: kuwake", "Exit status", "  3 ", "  64 "}, {"使い方"}},
      {{"--version"}, "C.UTF-8", {std::string("kuwake ") + KUWAKE_VERSION + "\n"}, {"Usage"}},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    ProgramOptions options = withArguments(c.arguments);
    options.locale = c.locale;
    const ProgramResult result = runProgram(folder.path(), "", options);
    const std::string label = c.arguments.front() + " " + c.locale;
    EXPECT_EQ(result.exitStatus, 0) << label;
    EXPECT_EQ(result.errors, "") << label;
    for (const std::string& text : c.shown) {
      EXPECT_NE(result.output.find(text), std::string::npos) << label << ": " << text;
    }
    for (const std::string& text : c.notShown) {
      EXPECT_EQ(result.output.find(text), std::string::npos) << label << ": " << text;
    }
    // The folder began empty, so this shows both that no table was needed and that no file was
    // created.
    EXPECT_TRUE(filesIn(folder.path()).empty()) << label;
  }
  // The loop only looks for the version text within the output; this compares the whole output, so
  // an extra line would fail.
  TempFolder folder;
  const ProgramResult version = runProgram(folder.path(), "", withArguments({"--version"}));
  EXPECT_EQ(version.output, std::string("kuwake ") + KUWAKE_VERSION + "\n");
}

// Each case must end with status 64, name its problem first on standard error and then show the
// usage, leaving standard output empty.
TEST(CommandLine, WrongCommandLinesShowTheUsageOnStandardErrorAndCreateNothing) {
  const struct {
    std::vector<std::string> arguments;
    const char* problem;
  } cases[] = {
      {{"-x"}, "kuwake: 不明なオプションです (unknown option): -x\n"},
      {{"--tabel", "a.csv"}, "kuwake: 不明なオプションです (unknown option): --tabel\n"},
      {{"--table"}, "kuwake: テーブルのファイル名がありません (no table name after): --table\n"},
      {{"--"}, "kuwake: 変換元ファイル名がありません (no source named)\n"},
      {{"--table", "変換テーブル.DAT"}, "kuwake: 変換元ファイル名がありません (no source named)\n"},
  };
  for (const auto& c : cases) {
    KuwakeFolder folder;
    // A convertible source is present, so a program that carried on after the wrong argument would
    // leave a new file behind.
    folder.writeText("a.csv", "堺市黒山1\r\n");
    const ProgramResult result = runProgram(folder.path(), "", withArguments(c.arguments));
    EXPECT_EQ(result.exitStatus, 64) << c.problem;
    EXPECT_EQ(result.output, "") << c.problem;
    EXPECT_TRUE(result.errors.starts_with(c.problem)) << result.errors;
    EXPECT_NE(result.errors.find("Usage: kuwake"), std::string::npos) << c.problem;
    // The two entries are a.csv and the folder's table.
    EXPECT_EQ(filesIn(folder.path()).size(), 2u) << c.problem;
  }
}

// As GNU tools take them: an option after the names is an option, up to "--".
TEST(CommandLine, OptionsStandAnywhereBeforeTheDoubleDash) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* converted;  // a_NEW.csv; nullptr: none
    std::string errors;
  } cases[] = {
      {{"a.csv", "--table", "表/t.DAT"}, 0, "堺市堺区黒山1\r\n\x1A", ""},
      {{"a.csv", "--table=表/t.DAT", "b.csv"}, 0, "堺市堺区黒山1\r\n\x1A", ""},
      // After "--" an option's name is a source's name; the table is the one here.
      {{"a.csv", "--", "--table=表/t.DAT"}, 3, "堺市美原区黒山1\r\n\x1A",
       "変換元ファイルが見つかりません: --table=表/t.DAT\n"},
      {{"a.csv", "-x"}, 64, nullptr, "kuwake: 不明なオプションです (unknown option): -x\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    KuwakeFolder folder;
    folder.writeText("a.csv", "堺市黒山1\r\n");
    folder.writeText("b.csv", "堺市北野田1\r\n");
    std::filesystem::create_directory(folder / "表");
    folder.writeText("表/t.DAT", ";堺区\r\n黒山\r\n");
    const ProgramResult result = runProgram(folder.path(), "", withArguments(c.arguments));
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_TRUE(result.errors.starts_with(c.errors)) << result.errors;
    if (c.status != 64) {
      EXPECT_EQ(result.errors, c.errors);
    }
    EXPECT_EQ(std::filesystem::exists(folder / "a_NEW.csv"), c.converted != nullptr);
    if (c.converted) {
      EXPECT_EQ(folder.readText("a_NEW.csv"), c.converted);
    }
  }
  TempFolder folder;
  const ProgramResult help = runProgram(folder.path(), "", withArguments({"a.csv", "--help"}));
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_TRUE(help.output.starts_with("使い方: kuwake")) << help.output;
}

// Without the double dash the same -x is refused as an unknown option, as the test above shows.
TEST(CommandLine, DoubleDashLetsANameBeginWithADash) {
  KuwakeFolder folder;
  folder.writeText("-x", "大阪府堺市黒山1\r\n");
  const ProgramResult result = runProgram(folder.path(), "", withArguments({"--", "-x"}));
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  EXPECT_EQ(result.output, "-x 変換中\n変換終了。\n");
  // The name has no extension, so _NEW goes at its very end. The output closes with the byte 0x1A
  // after the last line.
  EXPECT_EQ(folder.readText("-x_NEW"), "大阪府堺市美原区黒山1\r\n\x1A");
}

TEST(BatchConversion, ConvertsTheExampleExactlyAsListModeDoes) {
  ExampleFolder listMode;
  // The input picks the name list with 9, names the list file, and leaves an empty line for the
  // key prompt.
  const ProgramResult dialogue = runProgram(listMode.path(), "9\n一覧.txt\n\n");
  ASSERT_EQ(dialogue.exitStatus, 0);

  ExampleFolder batch;
  // The sources are named in arguments here instead of being read from the list file; everything
  // compared below must come out the same.
  const ProgramResult result =
      runProgram(batch.path(), "", withArguments({"住所録.csv", "取引先.csv"}));
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  // The same console lines, without the prompts and the key prompt.
  const std::string prompts =
      "(1)ファイル名を指定  [9]ファイル名一覧ファイル ファイル名一覧ファイル名=";
  const std::string keyPrompt = "何かキーを押してください\n";
  // The cut below relies on both texts being there: were the output shorter than the two together,
  // the length would wrap round. Hence an assertion that ends the test, not an expectation.
  ASSERT_TRUE(dialogue.output.starts_with(prompts) && dialogue.output.ends_with(keyPrompt));
  EXPECT_EQ(result.output, dialogue.output.substr(prompts.size(), dialogue.output.size() -
                                                                      prompts.size() -
                                                                      keyPrompt.size()));
  // Fixes one progress line by its text, since the comparison above would also pass if both modes
  // lost it.
  EXPECT_NE(result.output.find("住所録.csv 変換中.."), std::string::npos);

  for (const char* name : {"住所録_NEW.csv", "住所録_x.csv", "取引先_NEW.csv", "取引先_x.csv"}) {
    EXPECT_EQ(readBytes(batch / name), readBytes(listMode / name)) << name;
  }
  const std::string report = singleReportBytes(batch.path());
  EXPECT_EQ(report, singleReportBytes(listMode.path()));
  // Equal reports could still be equally wrong, so the totals of the two sources together are
  // fixed as numbers.
  EXPECT_NE(utf8(report).find("データ総数  66 \r\n変換データ  52 \r\n"), std::string::npos);
}

// A source that cannot be found does not stop the run: the others are converted in the order
// given, and status 3 reports the gap at the end.
TEST(BatchConversion, MissingSourcesAreNamedAndTheOthersConverted) {
  KuwakeFolder folder;
  folder.writeText("a.csv", "堺市黒山1\r\n");
  folder.writeText("c.csv", "堺市三原台1-1-1\r\n");
  // A folder given as a source is reported in the same words as a name that does not exist.
  std::filesystem::create_directory(folder / "フォルダ");
  const ProgramResult result = runProgram(
      folder.path(), "", withArguments({"a.csv", "ない.csv", "フォルダ", "c.csv"}));
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.errors,
            "変換元ファイルが見つかりません: ない.csv\n変換元ファイルが見つかりません: フォルダ\n");
  EXPECT_EQ(result.output, "a.csv 変換中\nc.csv 変換中\n変換終了。\n");
  // No split-town row for 三原台 starts with lot 1, so the ward comes from the conversion table.
  EXPECT_EQ(folder.readText("c_NEW.csv"), "堺市南区三原台1-1-1\r\n\x1A");
  // The counts run on from source to source: the 2 after c.csv is one record of a.csv plus one of
  // its own. The missing names leave no trace in the report.
  EXPECT_EQ(utf8(singleReportBytes(folder.path())),
            "\r\na.csvを変換しました。\r\n\r\nデータ総数  1 \r\n変換データ  1 \r\n"
            "変換できなかったデータ  0 \r\n"
            "\r\nc.csvを変換しました。\r\n\r\nデータ総数  2 \r\n変換データ  2 \r\n"
            "変換できなかったデータ  0 \r\n\x1A");
}

// Names that differ only in the form of a two-form character (～ U+FF5E and 〜 U+301C,
// － and −) name two files: each converts to its own outputs, whatever the other holds.
TEST(BatchConversion, NamesOfTwoFormsFindTheirOwnFiles) {
  KuwakeFolder folder;
  folder.writeText("a～b.csv", "堺市黒山1\r\n");
  folder.writeText("a〜b.csv", "堺市三原台1-1-1\r\n");
  folder.writeText("c－〜d.csv", "堺市鳳東町3\r\n");
  const ProgramResult result =
      runProgram(folder.path(), "", withArguments({"a～b.csv", "a〜b.csv", "c−～d.csv"}));
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  EXPECT_EQ(folder.readText("a～b_NEW.csv"), "堺市美原区黒山1\r\n\x1A");
  EXPECT_EQ(folder.readText("a〜b_NEW.csv"), "堺市南区三原台1-1-1\r\n\x1A");
  // Given with both characters in their other forms, the name finds the file as it is,
  // and its outputs carry the file's own characters.
  EXPECT_EQ(folder.readText("c－〜d_NEW.csv"), "堺市西区鳳東町3\r\n\x1A");
  EXPECT_EQ(filesIn(folder.path()).size(), 11u);  // the table, 3 sources, 6 outputs, the report
}

// A name with a character CP932 lacks, or with bytes that are no UTF-8, is never taken
// as another name: it is said on standard error and passed over, the others converted.
TEST(BatchConversion, NamesCp932CannotHoldAreRefusedAndTheOthersConverted) {
  KuwakeFolder folder;
  folder.writeText("a.csv", "堺市黒山1\r\n");
  for (const char* name : {"café.csv", "caf〓.csv", "𠮷.csv", "〓.csv", "bad\xFF\xFE.csv",
                           "bad〓〓.csv", "bad〓csv", "a¥b.csv", "a\\b.csv"}) {
    writeBytes(folder / name, cp932("堺市黒山1\r\n"));
  }
  const ProgramResult result = runProgram(
      folder.path(), "",
      withArguments({"café.csv", "𠮷.csv", "a.csv", "bad\xFF\xFE.csv", "a¥b.csv"}));
  EXPECT_EQ(result.exitStatus, 3);
  const std::string refused = "変換元ファイル名に Shift_JIS にない文字があります（変換しません）: ";
  EXPECT_EQ(result.errors, refused + "caf〓.csv\n" + refused + "〓.csv\n" + refused +
                               "bad〓〓.csv\n" + refused + "a〓b.csv\n");
  EXPECT_EQ(result.output, "a.csv 変換中\n変換終了。\n");
  const std::vector<std::filesystem::path> files = filesIn(folder.path());
  const auto isOutput = [](const auto& name) {
    return name.string().find("_NEW") != std::string::npos;
  };
  EXPECT_EQ(std::count_if(files.begin(), files.end(), isOutput), 1);
}

TEST(BatchConversion, TableNamedOrMissing) {
  const std::string notFound = "\nKUWAKE [110行]:エラー[63]\nファイルまたはフォルダが見つからないか、開けません: ";
  {
    TempFolder folder;  // no table in the current folder
    writeBytes(folder / "a.csv", cp932("堺市黒山1\r\n"));
    const ProgramResult result = runProgram(folder.path(), "", withArguments({"a.csv"}));
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, notFound + "変換テーブル.DAT\n" + kTableHint + "\n");
    EXPECT_TRUE(reportFilesIn(folder.path()).empty());
  }
  {
    KuwakeFolder folder;  // a table here, but another one is named
    const ProgramResult result =
        runProgram(folder.path(), "", withArguments({"--table", "表/t.DAT", "a.csv"}));
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.errors, notFound + "表/t.DAT\n" + kTableHint + "\n");
  }
  for (const char* option : {"--table", "--table="}) {
    // The named table decides: here 黒山 is a town of 堺区.
    TempFolder folder;
    std::filesystem::create_directory(folder / "表");
    writeBytes(folder / "表" / "t.DAT", cp932(";堺区\r\n黒山\r\n"));
    writeBytes(folder / "a.csv", cp932("堺市黒山1\r\n"));
    std::vector<std::string> arguments{option, "表/t.DAT", "a.csv"};
    if (std::string(option) == "--table=") arguments = {"--table=表/t.DAT", "a.csv"};
    const ProgramResult result = runProgram(folder.path(), "", withArguments(arguments));
    EXPECT_EQ(result.exitStatus, 0) << option << result.errors;
    EXPECT_EQ(utf8(readBytes(folder / "a_NEW.csv")), "堺市堺区黒山1\r\n\x1A") << option;
  }
}

TEST(BatchConversion, FatalErrorGoesToStandardErrorWithoutAKeyWait) {
  KuwakeFolder folder;
  folder.writeText("a.csv", "堺市黒山1\r\n");
  // 40000 bytes exceed the 32767 that a line may have. The good source before it and the one after
  // it show what is kept and what is no longer reached.
  writeBytes(folder / "b.csv", std::string(40000, 'A') + "\r\n");
  const ProgramResult result =
      runProgram(folder.path(), "", withArguments({"a.csv", "b.csv", "a.csv"}));
  // -1 would mean it had to be killed: waiting for a key on the open input.
  EXPECT_EQ(result.exitStatus, 2);
  // a.csv is not announced a second time, so the run ended at b.csv. The line break after the
  // unfinished progress line belongs to the error message, on the other stream.
  EXPECT_EQ(result.output, "a.csv 変換中\nb.csv 変換中");
  EXPECT_EQ(result.errors, "\nKUWAKE [430行]:エラー[15]\n1行が長すぎます（32767バイトまで）: b.csv\n");
  // What finished before the error stays complete.
  EXPECT_EQ(folder.readText("a_NEW.csv"), "堺市美原区黒山1\r\n\x1A");
}

TEST(BatchConversion, InterruptGoesToStandardErrorWithoutAKeyWait) {
  KuwakeFolder folder;
  std::string records;
  // A million records keep the conversion busy long enough for the interrupt to arrive while it is
  // still running. Each matches the split-town row for 三原台 2, 11, 7.
  for (int i = 0; i < 1000000; ++i) records += "大阪府堺市三原台2-11-7\r\n";
  folder.writeText("big.csv", records);
  ProgramOptions options = withArguments({"big.csv"});
  // Waits for the first progress dot, so the interrupt falls within the conversion and not before
  // it.
  options.interruptAfter = "big.csv 変換中.";
  const ProgramResult result = runProgram(folder.path(), "", options);
  // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by that signal.
  EXPECT_EQ(result.exitStatus, 130);
  EXPECT_EQ(result.errors, "\n中断しました KUWAKE[430行] \n");
  // How many dots follow depends on timing, so only the start is compared.
  EXPECT_TRUE(result.output.starts_with("big.csv 変換中.")) << result.output.substr(0, 40);
  EXPECT_EQ(result.output.find("変換終了"), std::string::npos);
  // The report exists even though the run was broken off.
  EXPECT_EQ(reportFilesIn(folder.path()).size(), 1u);
  // The output written so far ends with a whole line and the closing 0x1A, not in the middle of a
  // record.
  EXPECT_TRUE(readBytes(folder / "big_NEW.csv").ends_with("\r\n\x1A"));
}

}  // namespace
}  // namespace kuwake::testing
