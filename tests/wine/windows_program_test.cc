// The Windows build, kuwake.exe under wine, against this build's program on the same input:
// every file either leaves behind byte for byte (the report under one name, as the two
// stamps differ), the exit status, and the console text once decoded (the Linux program
// writes UTF-8 for its locale, the Windows one CP932 bytes to a pipe).
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/program.h"
#include "support/report_files.h"
#include "support/temp_folder.h"

namespace kuwake::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(KUWAKE_SOURCE_DIR) / "example";

// What one execution leaves: its status, its console text (UTF-8) and every file in its
// folder by relative name, the report as "変換結果.TXT".
struct Outcome {
  int exitStatus = -1;
  std::string console;
  std::map<std::string, std::string> files;
};

std::map<std::string, std::string> filesIn(const fs::path& folder) {
  const std::vector<fs::path> reports = reportFilesIn(folder);
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const bool report = entry.path().parent_path() == folder &&
                        std::find(reports.begin(), reports.end(), entry.path()) != reports.end();
    const std::string name = report ? "変換結果.TXT" : fs::relative(entry.path(), folder).string();
    files[name] += readBytes(entry.path());
  }
  return files;
}

// Runs one program on a copy of the folder with the answers, typed as UTF-8 text.
Outcome runOnCopy(const fs::path& from, const std::string& answers, bool windows,
                  const std::string& locale) {
  TempFolder folder;
  fs::copy(from, folder.path(), fs::copy_options::recursive);
  ProgramOptions options;
  options.locale = locale;
  if (windows) options.command = {KUWAKE_WINE_RUNNER, KUWAKE_WINDOWS_PROGRAM};
  const ProgramResult result =
      runProgram(folder.path(), windows ? cp932(answers) : answers, options);
  return {result.exitStatus, windows ? utf8(result.output) : result.output,
          filesIn(folder.path())};
}

void expectSameOutcome(const fs::path& folder, const std::string& answers) {
  for (const std::string locale : {"C.UTF-8", "ja_JP.UTF-8"}) {
    SCOPED_TRACE(locale + " answers: " + answers);
    const Outcome linux = runOnCopy(folder, answers, false, "C.UTF-8");
    const Outcome windows = runOnCopy(folder, answers, true, locale);
    EXPECT_EQ(windows.exitStatus, linux.exitStatus);
    EXPECT_EQ(windows.console, linux.console);
    EXPECT_EQ(windows.files, linux.files);
  }
}

TEST(WindowsProgram, ExampleInModeOneAndModeNineGivesTheLinuxBytes) {
  expectSameOutcome(kExample, "1\n住所録.csv\n\n");
  expectSameOutcome(kExample, "9\n一覧.txt\n\n");
  // And the outcome is the one the example promises, not merely the same on both.
  const Outcome windows = runOnCopy(kExample, "1\n住所録.csv\n\n", true, "C.UTF-8");
  EXPECT_EQ(windows.exitStatus, 0);
  EXPECT_NE(windows.console.find("住所録_x.csvを見てください。"), std::string::npos);
  EXPECT_NE(utf8(windows.files.at("変換結果.TXT")).find("データ総数  57 "), std::string::npos);
}

}  // namespace
}  // namespace kuwake::testing
