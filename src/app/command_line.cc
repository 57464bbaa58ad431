/*
 * Reads the arguments once from left to right into a CommandLine, each step taking one argument
 * or, for the table option, two. Help, version and a wrong option end the reading at once, so the
 * one that stands first decides. The batch action is set only at the end, when at least one source
 * was named; until then the action is the default, which an empty command line returns.
 */
#include "app/command_line.h"

namespace kuwake::app {
namespace {

constexpr std::string_view kTableOption = "--table";
constexpr std::string_view kInexpressibleTable =
    "テーブルのファイル名に Shift_JIS にない文字があります (a table name with a character "
    "Shift_JIS lacks): ";

CommandLine usageError(std::string_view problem, std::string_view argument) {
  CommandLine wrong;
  wrong.action = CommandLine::Action::kUsageError;
  wrong.problem = std::string(problem) + std::string(argument);
  return wrong;
}

// "-x" or "--x": an option; "-" alone is a name, as it is to other tools.
bool isOption(std::string_view argument) { return argument.size() >= 2 && argument.front() == '-'; }

}  // namespace

CommandLine readCommandLine(const std::vector<services::TypedText>& arguments) {
  CommandLine commandLine;
  if (arguments.empty()) return commandLine;
  bool optionsEnded = false;
  for (std::size_t next = 0; next < arguments.size();) {
    const services::TypedText& typed = arguments[next++];
    const std::string_view argument = typed.text.bytes();
    if (optionsEnded || !isOption(argument)) {
      commandLine.sourceNames.push_back(typed);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      commandLine.action = CommandLine::Action::kHelp;
      return commandLine;
    } else if (argument == "--version") {
      commandLine.action = CommandLine::Action::kVersion;
      return commandLine;
    } else if (argument == kTableOption) {
      if (next == arguments.size()) {
        return usageError("テーブルのファイル名がありません (no table name after): ", argument);
      }
      // The next argument is the table's name whatever it looks like: "--table --help" names a
      // table "--help". A later table option replaces an earlier one.
      const services::TypedText& tableName = arguments[next++];
      if (!tableName.expressible) return usageError(kInexpressibleTable, tableName.text.bytes());
      commandLine.tableName = tableName.text;
    } else if (argument.starts_with("--table=")) {
      // Skips the 7 characters of the option and the "=": "--table=a.csv" gives "a.csv".
      const services::FileName tableName = typed.text.part(kTableOption.size() + 1);
      if (!typed.expressible) return usageError(kInexpressibleTable, tableName.bytes());
      commandLine.tableName = tableName;
    } else {
      return usageError("不明なオプションです (unknown option): ", argument);
    }
  }
  // Reached also by a line with options alone, such as "--table a.csv" or "--".
  if (commandLine.sourceNames.empty()) {
    return usageError("変換元ファイル名がありません (no source named)", "");
  }
  commandLine.action = CommandLine::Action::kBatch;
  return commandLine;
}

}  // namespace kuwake::app
