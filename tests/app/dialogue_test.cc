// The dialogue through the real program with piped answers: the mode check, the report
// file, the name prompts and the list mode.
#include <ctime>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"
#include "support/screen_texts.h"

namespace kuwake::testing {
namespace {

TEST(Dialogue, ModeAnswersOutsideNineteenStopWithoutAReport) {
  for (const char* answer : {"2", "A", "91", "１", "1 9"}) {
    KuwakeFolder folder;
    const ProgramResult result = folder.run(std::string(answer) + "\nx");
    EXPECT_EQ(result.exitStatus, 1) << answer;
    EXPECT_EQ(result.output,
              kModePrompt + "\n中断しました KUWAKE[210行] \n任意のキーを押してください\n")
        << answer;
    EXPECT_TRUE(reportFilesIn(folder.path()).empty()) << answer;
  }
}

TEST(Dialogue, EmptyAndNineteenLeaveAnEmptyReportAndClose) {
  for (const char* answer : {"", "19", "  \"19\"  "}) {
    KuwakeFolder folder;
    const ProgramResult result = folder.run(std::string(answer) + "\n\n");
    EXPECT_EQ(result.exitStatus, 0) << answer;
    EXPECT_EQ(result.output, kModePrompt + kClosing) << answer;
    EXPECT_EQ(singleReportBytes(folder.path()), "\x1A") << answer;
  }
}

TEST(Dialogue, TwoItemsAskAgain) {
  KuwakeFolder folder;
  const ProgramResult result = folder.run("1,9\n\n\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, kModePrompt + "もう一度入力してください\n" + kModePrompt + kClosing);
}

TEST(Dialogue, SourcePromptRepeatsSilentlyUntilAFileExists) {
  KuwakeFolder folder;
  std::filesystem::create_directory(folder / "フォルダ");
  folder.writeText("住所.csv", "");
  const ProgramResult result = folder.run(" 1 \nフォルダ\nない.csv\n住所.csv\nk");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, kModePrompt + "変換元ファイル名=変換元ファイル名=変換元ファイル名=" +
                               "住所.csv 変換中\n" + kClosing);
}

TEST(Dialogue, ListModeRunsTheExistingFilesInOrder) {
  KuwakeFolder folder;
  folder.writeText("a.csv", "堺市黒山1\r\n");
  folder.writeText("c.csv", "x\r\n");
  // Lines are names as they stand: " a.csv" (a blank in front) names no file.
  folder.writeText("list.txt", "a.csv\r\nmissing.csv\r\n\r\n a.csv\r\nc.csv");
  const ProgramResult result = folder.run("9\nnone.txt\nlist.txt\n\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, kModePrompt + "ファイル名一覧ファイル名=ファイル名一覧ファイル名=" +
                               "a.csv 変換中\nc.csv 変換中\n" + kClosing);
  EXPECT_EQ(utf8(singleReportBytes(folder.path())),
            "\r\na.csvを変換しました。\r\n\r\nデータ総数  1 \r\n変換データ  1 \r\n"
            "変換できなかったデータ  0 \r\n"
            "\r\nc.csvを変換しました。\r\n\r\nデータ総数  2 \r\n変換データ  1 \r\n"
            "変換できなかったデータ  0 \r\n\x1A");
}

// As "copy as path" and a drop onto the console window give names: one pair of double
// quotes around a typed name or a list line is no part of it; any other quote is.
TEST(Dialogue, NamesInOnePairOfDoubleQuotesAreTakenWithoutThem) {
  const auto folderWithSources = [] {
    auto folder = std::make_unique<KuwakeFolder>();
    folder->writeText("住所 録.csv", "堺市黒山1\r\n");
    folder->writeText("c.csv", "x\r\n");
    folder->writeText("list.txt", "\"c.csv\"\r\n\"c.csv\r\nc.csv\"\r\n\"\"c.csv\"\"\r\n\"\"\r\n"
                                  "\"住所 録.csv\"\r\n");
    return folder;
  };
  const auto typed = folderWithSources();
  ProgramResult result = typed->run("1\n\"\"\n\"住所 録.csv\"\n\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, kModePrompt + "変換元ファイル名=変換元ファイル名=住所 録.csv 変換中\n" +
                               kClosing);
  EXPECT_EQ(typed->readText("住所 録_NEW.csv"), "堺市美原区黒山1\r\n\x1A");
  const auto listed = folderWithSources();
  result = listed->run("9\n\"list.txt\"\n\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, kModePrompt + "ファイル名一覧ファイル名=c.csv 変換中\n" +
                               "住所 録.csv 変換中\n" + kClosing);
}

TEST(Dialogue, ListsThatNameNothingRunNothing) {
  // An empty list, and lines that name no file.
  for (const char* list : {"", "b.csv\nc.csv\n"}) {
    KuwakeFolder folder;
    folder.writeText("a.csv", "");
    folder.writeText("list.txt", list);
    const ProgramResult result = folder.run("9\nlist.txt\n\n");
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kModePrompt + "ファイル名一覧ファイル名=" + kClosing);
    EXPECT_EQ(singleReportBytes(folder.path()), "\x1A");
  }
}

TEST(Dialogue, EndOfInputAtAPromptEndsSilently) {
  KuwakeFolder folder;
  const ProgramResult result = folder.run("1\nmissing.csv\n");
  EXPECT_EQ(result.exitStatus, 129);
  EXPECT_EQ(result.output, kModePrompt + "変換元ファイル名=変換元ファイル名=");
  // The report was created before the prompt and is closed with its mark.
  EXPECT_EQ(singleReportBytes(folder.path()), "\x1A");
}

TEST(Dialogue, WildcardInANameIsError55) {
  KuwakeFolder folder;
  const ProgramResult result = folder.run("1\n*.csv\n\n");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.output, kModePrompt + "変換元ファイル名=\nKUWAKE [300行]:エラー[55]\n" +
                               "ファイル名が正しくないか、その名前では使えません: *.csv\n任意のキーを押してください\n");
}

TEST(Dialogue, ExistingReportNameIsError64BeforeAnyConversion) {
  KuwakeFolder folder;
  folder.writeText("a.csv", "堺市黒山1\r\n");
  // Every name the next seconds can give is taken already.
  const std::time_t now = std::time(nullptr);
  for (std::time_t moment = now - 1; moment <= now + 30; ++moment) {
    writeBytes(folder.path() / reportNameAt(moment), "earlier");
  }
  const ProgramResult result = folder.run("1\na.csv\n\n");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_TRUE(result.output.starts_with(kModePrompt + "\nKUWAKE [220行]:エラー[64]\n" +
                                        "同じ名前のファイルがすでにあります: 変換結果"))
      << result.output;
  EXPECT_TRUE(result.output.ends_with(".TXT\n任意のキーを押してください\n")) << result.output;
  EXPECT_FALSE(std::filesystem::exists(folder / "a_NEW.csv"));
  for (const auto& report : reportFilesIn(folder.path())) EXPECT_EQ(readBytes(report), "earlier");
}

// Characters with two Unicode forms for one CP932 character: the form an input method
// types (〜 U+301C) comes back from CP932 as the other (～ U+FF5E). A name typed or listed
// still names the file the user sees, and its outputs carry the same characters.
TEST(Dialogue, NamesWithCharactersOfTwoFormsFindTheirFiles) {
  for (const char* character : {"〜", "−", "‖", "¢", "£", "¬"}) {
    for (const bool listed : {false, true}) {
      SCOPED_TRACE(std::string(character) + (listed ? " listed" : " typed"));
      const std::string name = std::string("a") + character + "b";
      KuwakeFolder folder;
      folder.writeText(name + ".csv", "堺市黒山1\r\n");
      writeBytes(folder / "list.txt", cp932(name + ".csv\r\n"));
      const ProgramResult result =
          folder.run(listed ? "9\nlist.txt\n\n" : "1\n" + name + ".csv\n\n");
      EXPECT_EQ(result.exitStatus, 0) << result.output;
      EXPECT_EQ(folder.readText(name + "_NEW.csv"), "堺市美原区黒山1\r\n\x1A");
      EXPECT_TRUE(std::filesystem::exists(folder / (name + "_x.csv")));
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                              std::filesystem::directory_iterator()),
                6)  // the table, the list, the source, its two outputs, the report
          << "an output under another form of the name";
    }
  }
}

// Each character of a name finds its own form: a CP932 list line finds a file whose name
// mixes 〜 U+301C with － U+FF0D, and a UTF-8 line or a typed name in those forms finds
// that file, not its neighbour in the forms CP932 decodes to.
TEST(Dialogue, EachCharacterOfANameFindsItsOwnForm) {
  const struct {
    const char* what;
    std::string list;  // empty: the name is typed
    bool neighbour;    // x～y－z.csv is there too
  } cases[] = {
      {"a CP932 list line", cp932("x～y－z.csv\r\n"), false},
      {"a UTF-8 list line", "x〜y－z.csv\n", true},
      {"a typed name", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KuwakeFolder folder;
    folder.writeText("x〜y－z.csv", "堺市黒山1\r\n");
    if (c.neighbour) folder.writeText("x～y－z.csv", "堺市鳳東町3\r\n");
    writeBytes(folder / "list.txt", c.list);
    const ProgramResult result =
        folder.run(c.list.empty() ? "1\nx〜y－z.csv\n\n" : "9\nlist.txt\n\n");
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(folder.readText("x〜y－z_NEW.csv"), "堺市美原区黒山1\r\n\x1A");
    EXPECT_FALSE(std::filesystem::exists(folder / "x～y－z_NEW.csv"));
  }
}

// A typed name with a character CP932 lacks, or with bytes that are not UTF-8, would name
// another file: error 55, though a file of the name the geta mark would give exists.
TEST(Dialogue, TypedNamesCp932CannotHoldAreError55) {
  const struct {
    const char* typed;
    const char* shown;
    const char* other;  // a file that a replaced character would name
  } cases[] = {
      {"café.csv", "caf〓.csv", "caf〓.csv"},
      {"bad\xFF\xFE.csv", "bad〓〓.csv", "bad〓〓.csv"},
      {"a¥b.csv", "a〓b.csv", "a\\b.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    KuwakeFolder folder;
    writeBytes(folder / c.typed, cp932("堺市黒山1\r\n"));
    writeBytes(folder / c.other, cp932("堺市黒山1\r\n"));
    const ProgramResult result = folder.run("1\n" + std::string(c.typed) + "\n\n");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.output, kModePrompt + "変換元ファイル名=\nKUWAKE [300行]:エラー[55]\n" +
                                 "ファイル名が正しくないか、その名前では使えません: " + c.shown + kPressAnyKey);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              4);  // the table, the two files, the report: no output
  }
}

}  // namespace
}  // namespace kuwake::testing
