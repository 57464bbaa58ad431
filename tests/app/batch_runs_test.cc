// Batches as scripts start them: in a loop and side by side within one second (each with
// a report of its own), over patterns the shell found nothing for, and again over "*.csv"
// after their own outputs were written.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"

namespace kuwake::testing {
namespace {

namespace fs = std::filesystem;

ProgramOptions batch(std::vector<std::string> arguments) {
  ProgramOptions options;
  options.arguments = std::move(arguments);
  options.captureErrors = true;
  return options;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Every plain report name the next seconds can give is taken already, so that batches
// started within them meet a taken name whatever second they start in.
void takeTheNextReportNames(const fs::path& folder) {
  const std::time_t now = std::time(nullptr);
  for (std::time_t moment = now - 1; moment <= now + 60; ++moment) {
    writeBytes(folder / reportNameAt(moment), "earlier");
  }
}

// The reports a batch wrote, each the one block of its own source.
void expectOneReportPerSource(const fs::path& folder, const std::vector<std::string>& sources) {
  std::multiset<std::string> reported;
  for (const fs::path& report : reportFilesIn(folder)) {
    const std::string text = utf8(readBytes(report));
    if (text == "earlier") continue;
    EXPECT_NE(report.filename().string().find("_"), std::string::npos) << report;
    const std::size_t end = text.find("を変換しました。");
    ASSERT_NE(end, std::string::npos) << text;
    reported.insert(text.substr(2, end - 2));
    EXPECT_EQ(text.find("を変換しました。", end + 1), std::string::npos) << "two blocks: " << text;
  }
  EXPECT_EQ(reported, std::multiset<std::string>(sources.begin(), sources.end()));
}

TEST(BatchRuns, InALoopAndSideBySideEachTakesTheNextFreeReportName) {
  KuwakeFolder folder;
  takeTheNextReportNames(folder.path());
  std::vector<std::string> sources;
  for (int n = 0; n < 8; ++n) {
    sources.push_back("s" + std::to_string(n) + ".csv");
    folder.writeText(sources.back(), "堺市黒山" + std::to_string(n) + "\r\n");
  }
  // As `for f in ...; do kuwake "$f"; done`: one after another.
  for (int n = 0; n < 3; ++n) {
    const ProgramResult result = folder.run("", batch({sources[n]}));
    EXPECT_EQ(result.exitStatus, 0) << result.errors;
  }
  // As `xargs -P5`: five started at once, creating their reports side by side.
  std::vector<std::unique_ptr<PipedProgram>> running;
  for (int n = 3; n < 8; ++n) {
    running.push_back(std::make_unique<PipedProgram>(folder.path(), batch({sources[n]})));
  }
  for (const auto& program : running) EXPECT_EQ(program->finish(), 0) << program->screen();
  expectOneReportPerSource(folder.path(), sources);
  for (const std::string& source : sources) {
    EXPECT_TRUE(fs::exists(folder / (source.substr(0, source.find('.')) + "_NEW.csv"))) << source;
  }
}

// What a batch says and leaves when a name names nothing: a pattern the shell passed on
// as it was, a missing name, a UTF-16 file; a report only when something was converted.
TEST(BatchRuns, NamesThatNameNothingAreNotFoundAndNothingConvertedLeavesNoReport) {
  const std::string notFound = "変換元ファイルが見つかりません: ";
  const std::string utf16 =
      "u.csv は UTF-16 のファイルなので変換しません。UTF-8 か Shift_JIS で保存し直してください。\n";
  const struct {
    std::vector<std::string> arguments;
    std::string errors;
    std::string output;
    std::size_t reports;
  } cases[] = {
      {{"*.csv"}, notFound + "*.csv\n", "変換終了。\n", 0},
      {{"a?.txt", "ない.csv"}, notFound + "a?.txt\n" + notFound + "ない.csv\n", "変換終了。\n", 0},
      {{"u.csv"}, utf16, "変換終了。\n", 0},
      {{"a.csv", "*.txt"}, notFound + "*.txt\n", "a.csv 変換中\n変換終了。\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    KuwakeFolder folder;
    folder.writeText("a.csv", "堺市黒山1\r\n");
    writeBytes(folder / "u.csv", std::string("\xFF\xFE" "a\0\r\0\n\0", 8));
    const ProgramResult result = folder.run("", batch(c.arguments));
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(reportFilesIn(folder.path()).size(), c.reports);
  }
}

TEST(BatchRuns, TheOutputsOfTheBatchsOwnSourcesArePassedOver) {
  KuwakeFolder folder;
  folder.writeText("住所録.csv", "堺市黒山1\r\n堺市未知町2\r\n");
  folder.writeText("取引先.csv", "堺市三原台1-1-1\r\n");
  folder.writeText("取引先_x.txt", "堺市黒山3\r\n");  // another extension: a source of its own
  // What the shell makes of *.csv and *.txt, in its order.
  const auto everyFile = [&] {
    std::vector<std::string> names;
    for (const std::string& name : namesIn(folder.path())) {
      if (name.ends_with(".csv") || name.ends_with(".txt")) names.push_back(name);
    }
    return names;
  };
  const ProgramResult first = folder.run("", batch(everyFile()));
  ASSERT_EQ(first.exitStatus, 0) << first.errors;
  const std::set<std::string> afterFirst = namesIn(folder.path());
  const std::string firstNew = readBytes(folder / "住所録_NEW.csv");

  const ProgramResult again = folder.run("", batch(everyFile()));
  EXPECT_EQ(again.exitStatus, 0) << again.errors;
  EXPECT_EQ(again.errors, "");
  EXPECT_EQ(again.output,
            "住所録.csv 変換中\n変換できなかった地名があります。\n住所録_x.csvを見てください。\n"
            "住所録_NEW.csv は 住所録.csv の出力なので、変換しません。\n"
            "住所録_x.csv は 住所録.csv の出力なので、変換しません。\n"
            "取引先.csv 変換中\n"
            "取引先_NEW.csv は 取引先.csv の出力なので、変換しません。\n"
            "取引先_x.csv は 取引先.csv の出力なので、変換しません。\n"
            "取引先_x.txt 変換中\n"
            "取引先_x_NEW.txt は 取引先_x.txt の出力なので、変換しません。\n"
            "取引先_x_x.txt は 取引先_x.txt の出力なので、変換しません。\n"
            "変換終了。\n");
  // No output of an output: the same files as after the first run, and a second report.
  std::set<std::string> afterAgain = namesIn(folder.path());
  for (const fs::path& report : reportFilesIn(folder.path())) afterAgain.erase(report.filename());
  std::set<std::string> expected = afterFirst;
  for (const fs::path& report : reportFilesIn(folder.path())) expected.erase(report.filename());
  EXPECT_EQ(afterAgain, expected);
  EXPECT_EQ(reportFilesIn(folder.path()).size(), 2u);
  EXPECT_EQ(readBytes(folder / "住所録_NEW.csv"), firstNew);
}

}  // namespace
}  // namespace kuwake::testing
