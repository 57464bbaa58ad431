// One list of exit statuses, the program's own: --help shows each with its meaning, and
// the manual pages and the README list exactly those numbers; the pages list exactly the
// error codes the program explains.
#include "app/exit_status.h"

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/error_report.h"
#include "support/cp932.h"
#include "support/program.h"
#include "support/temp_folder.h"

namespace kuwake::testing {
namespace {

const std::filesystem::path kSourceDir = KUWAKE_SOURCE_DIR;

// Being a set, it compares without regard to order, and a status listed twice counts once.
std::set<int> programStatuses() {
  std::set<int> statuses;
  for (const app::ExitStatusMeaning& status : app::exitStatusMeanings()) {
    statuses.insert(static_cast<int>(status.status));
  }
  return statuses;
}

// Found by asking for the text of each code from 0 to 999; an empty text means the code is not
// explained.
std::set<int> explainedCodes() {
  std::set<int> codes;
  for (int code = 0; code < 1000; ++code) {
    if (!services::errorMessageText(code).empty()) codes.insert(code);
  }
  return codes;
}

// The text from heading up to the next line starting with end, its last line end included.
std::string section(const std::string& text, const std::string& heading, const std::string& end) {
  const std::size_t start = text.find(heading);
  // This text matches none of the patterns used below, so a lost heading gives an empty set of
  // numbers and the comparison fails.
  if (start == std::string::npos) return "no section " + heading;
  // With "\n" as end this looks for two line ends in a row, so the section stops at the first
  // blank line. With "#" a heading of any level ends it, which keeps the table of a subsection
  // out.
  const std::size_t stop = text.find("\n" + end, start + heading.size());
  // The + 1 keeps the last line end, which the searches for a whole line need: "H\n  0 ok\n\nrest"
  // gives "H\n  0 ok\n" for heading "H".
  return text.substr(start, stop == std::string::npos ? std::string::npos : stop + 1 - start);
}

// Every number that pattern's first group captures in text.
std::set<int> numbersIn(const std::string& text, const std::string& pattern) {
  std::set<int> numbers;
  const std::regex expression(pattern);
  // Matches do not overlap: a pattern that ends in a line end uses it up, so an entry starting at
  // that same line end would be skipped.
  for (auto match = std::sregex_iterator(text.begin(), text.end(), expression);
       match != std::sregex_iterator(); ++match) {
    numbers.insert(std::stoi((*match)[1]));
  }
  return numbers;
}

TEST(ExitStatuses, HelpShowsEveryStatusOfTheProgramsListWithItsMeaning) {
  TempFolder folder;
  ProgramOptions options;
  options.arguments = {"--help"};
  const ProgramResult help = runProgram(folder.path(), "", options);
  ASSERT_EQ(help.exitStatus, 0);
  const std::string japanese = section(help.output, "終了ステータス:", "\n");
  const std::string english = section(help.output, "Exit status:", "\n");
  for (const app::ExitStatusMeaning& status : app::exitStatusMeanings()) {
    std::string number = std::to_string(static_cast<int>(status.status));
    // Pads the number to five columns, as in "3    " or "131  ".
    number.resize(5, ' ');
    EXPECT_NE(japanese.find("\n  " + number + utf8(status.japanese) + "\n"), std::string::npos)
        << number;
    EXPECT_NE(english.find("\n  " + number + std::string(status.english) + "\n"), std::string::npos)
        << number;
  }
  // The loop finds each listed status; these comparisons also fail on a number the help shows but
  // the list lacks.
  EXPECT_EQ(numbersIn(japanese, "\n  ([0-9]+) "), programStatuses());
  EXPECT_EQ(numbersIn(english, "\n  ([0-9]+) "), programStatuses());
  // Checked by value, because the comparisons above would still hold if both the list and the help
  // lost it.
  EXPECT_TRUE(programStatuses().contains(131));
}

TEST(ExitStatuses, TheManualPagesAndTheReadmeListTheSameStatusesAndCodes) {
  for (const char* page : {"man/kuwake.1.in", "man/kuwake.en.1.in"}) {
    SCOPED_TRACE(page);
    const std::string text = readBytes(kSourceDir / page);
    const bool japanese = std::string(page) == "man/kuwake.1.in";
    EXPECT_EQ(numbersIn(section(text, japanese ? ".SH 終了ステータス" : ".SH EXIT STATUS", ".SH"),
                        "\n\\.B ([0-9]+)\n"),
              programStatuses());
    EXPECT_EQ(numbersIn(section(text, japanese ? ".SH エラーコード" : ".SH ERROR CODES", ".SH"),
                        "\n\\.B ([0-9]+)\n"),
              explainedCodes());
  }
  const std::string readme = readBytes(kSourceDir / "README.md");
  for (const char* heading : {"### 終了ステータス", "### Exit statuses"}) {
    EXPECT_EQ(numbersIn(section(readme, heading, "#"), "\n\\| ([0-9]+) \\|"), programStatuses())
        << heading;
  }
  EXPECT_EQ(numbersIn(section(readme, "#### エラーコード", "#"), "\n\\| ([0-9]+) \\|"),
            explainedCodes());
}

}  // namespace
}  // namespace kuwake::testing
