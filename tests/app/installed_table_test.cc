// The complete table of an install: a copy of the built program laid out as an install
// lays it out (bin/kuwake beside share/kuwake/変換テーブル.DAT) under a folder whose name
// CP932 cannot hold, or holds in another form (é, 〜 U+301C, a blank). A batch without a
// table of its own reads that table and names it on the console as it is; the dialogue
// keeps to the table of the current folder, and its report names the installed one.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"
#include "support/screen_texts.h"

namespace kuwake::testing {
namespace {

namespace fs = std::filesystem;

// An install under a prefix of an awkward name; its table puts 黒山 in 堺区, where the
// small table of a KuwakeFolder has it in 美原区, so that an output shows which was read.
class Install : public TempFolder {
 public:
  Install() {
    fs::create_directories(prefix() / "bin");
    fs::copy_file(KUWAKE_BINARY, program());
    fs::create_directories(data());
    writeBytes(data() / "変換テーブル.DAT", cp932(";堺区\r\n黒山\r\n"));
  }
  [[nodiscard]] fs::path prefix() const { return *this / "andré 〜 install"; }
  [[nodiscard]] fs::path program() const { return prefix() / "bin" / "kuwake"; }
  [[nodiscard]] fs::path data() const {
    return (prefix() / "bin" / KUWAKE_DATA_FROM_PROGRAM).lexically_normal();
  }
  [[nodiscard]] std::string table() const { return (data() / "変換テーブル.DAT").string(); }

  [[nodiscard]] ProgramResult run(const fs::path& folder, std::vector<std::string> arguments,
                                  std::string_view input = "") const {
    ProgramOptions options;
    options.binary = program();
    options.arguments = std::move(arguments);
    options.captureErrors = true;
    return runProgram(folder, input, options);
  }
};

TEST(InstalledTable, ABatchWithoutATableReadsTheInstalledOneAndNamesItAsItIs) {
  const Install install;
  const std::string used =
      "カレントフォルダに変換テーブルがないので、次のテーブルを使います: " + install.table() + "\n";
  const struct {
    const char* label;
    bool tableHere;
    std::vector<std::string> arguments;
    std::string output;     // what standard output starts with
    const char* converted;  // a_NEW.csv
  } cases[] = {
      {"no table here", false, {"a.csv"}, used + "a.csv 変換中\n", "堺市堺区黒山1\r\n\x1A"},
      {"a table here", true, {"a.csv"}, "a.csv 変換中\n", "堺市美原区黒山1\r\n\x1A"},
      {"a table named", false, {"a.csv", "--table", "t.DAT"}, "a.csv 変換中\n",
       "堺市美原区黒山1\r\n\x1A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder folder;
    writeBytes(folder / "a.csv", cp932("堺市黒山1\r\n"));
    writeBytes(folder / (c.tableHere ? "変換テーブル.DAT" : "t.DAT"), cp932(kSmallTable));
    const ProgramResult result = install.run(folder.path(), c.arguments);
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(result.output.starts_with(c.output)) << result.output;
    EXPECT_EQ(utf8(readBytes(folder / "a_NEW.csv")), c.converted);
  }
}

TEST(InstalledTable, TheDialogueKeepsToTheCurrentFolderAndItsReportNamesTheInstalledOne) {
  const Install install;
  TempFolder folder;
  const ProgramResult result = install.run(folder.path(), {}, "1\n");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.output,
            "\nKUWAKE [110行]:エラー[63]\nファイルまたはフォルダが見つからないか、開けません: 変換テーブル.DAT\n"
            "全町名入りの変換テーブル: " + install.table() + "\n" + kTableHint + kPressAnyKey);
  EXPECT_TRUE(reportFilesIn(folder.path()).empty());
}

TEST(InstalledTable, WithoutOneAnywhereTheReportNamesTheCurrentFolderAndTable) {
  const Install install;
  fs::remove(install.data() / "変換テーブル.DAT");
  TempFolder folder;
  writeBytes(folder / "a.csv", cp932("堺市黒山1\r\n"));
  const ProgramResult result = install.run(folder.path(), {"a.csv"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors,
            "\nKUWAKE [110行]:エラー[63]\nファイルまたはフォルダが見つからないか、開けません: 変換テーブル.DAT\n" +
                kTableHint + "\n");
}

}  // namespace
}  // namespace kuwake::testing
