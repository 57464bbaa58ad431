// The decision of a batch that Explorer starts in a console window of its own: the key
// prompt at its end, and the folder of its first source to work in.
#include "app/own_console_batch.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"

namespace kuwake::app {
namespace {

using services::PathRules;

// Arguments as the command line gives them, every character held.
std::vector<services::TypedText> typed(const std::vector<std::string>& arguments) {
  std::vector<services::TypedText> texts;
  for (const std::string& argument : arguments) texts.push_back({argument, true});
  return texts;
}

TEST(OwnConsoleBatch, OnlyABatchAloneInItsWindowWorksInItsFirstSourcesFolder) {
  const std::string kNotOwn = "(not its own)";
  const struct {
    unsigned consoleProcesses;
    std::vector<std::string> arguments;
    PathRules rules;
    std::string workFolder;  // kNotOwn: no key prompt, the current folder
  } cases[] = {
      // A drop onto kuwake.exe: full paths, and the window is the program's alone.
      {1, {"C:\\data\\a.csv", "D:\\b.csv"}, PathRules::kWindows, "C:\\data\\"},
      {1, {"\\\\server\\share\\x\\a.csv"}, PathRules::kWindows, "\\\\server\\share\\x\\"},
      {1, {"C:\\a.csv"}, PathRules::kWindows, "C:\\"},
      {1, {"C:\\data\\*.csv"}, PathRules::kWindows, "C:\\data\\"},
      {1, {testing::cp932("C:\\表\\a.csv")}, PathRules::kWindows, testing::cp932("C:\\表\\")},
      {1, {"--table", "C:\\t\\T.DAT", "C:\\data\\a.csv"}, PathRules::kWindows, "C:\\data\\"},
      {1, {"/home/u/a.csv"}, PathRules::kPosix, "/home/u/"},
      // A name that means something else from another folder: the current folder stays.
      {1, {"C:\\data\\a.csv", "b.csv"}, PathRules::kWindows, ""},
      {1, {"data\\a.csv"}, PathRules::kWindows, ""},
      {1, {"C:a.csv"}, PathRules::kWindows, ""},
      {1, {"--table", "T.DAT", "C:\\data\\a.csv"}, PathRules::kWindows, ""},
      {1, {"C:\\data\\a.csv"}, PathRules::kPosix, ""},
      // cmd or PowerShell share their window; pipes and POSIX give no count; no batch.
      {2, {"C:\\data\\a.csv"}, PathRules::kWindows, kNotOwn},
      {3, {"C:\\data\\a.csv"}, PathRules::kWindows, kNotOwn},
      {0, {"C:\\data\\a.csv"}, PathRules::kWindows, kNotOwn},
      {1, {}, PathRules::kWindows, kNotOwn},
      {1, {"--help"}, PathRules::kWindows, kNotOwn},
      {1, {"--tabel", "C:\\a.csv"}, PathRules::kWindows, kNotOwn},
  };
  for (const auto& c : cases) {
    const std::string trace = std::to_string(c.consoleProcesses) + " " +
                              (c.arguments.empty() ? "" : c.arguments.back());
    const std::optional<OwnConsoleBatch> batch =
        ownConsoleBatch(c.consoleProcesses, readCommandLine(typed(c.arguments)), c.rules);
    ASSERT_EQ(batch.has_value(), c.workFolder != kNotOwn) << trace;
    if (batch) {
      EXPECT_EQ(batch->workFolder, c.workFolder) << trace;
    }
  }
}

}  // namespace
}  // namespace kuwake::app
