#include "app/command_line.h"

#include "run/conversion_table_file.h"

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

}  // namespace

CommandLine readCommandLine(const std::vector<services::TypedText>& arguments) {
  CommandLine commandLine;
  if (arguments.empty()) return commandLine;
  commandLine.tableName = run::kConversionTableFileName;
  std::size_t next = 0;
  while (next < arguments.size()) {
    const std::string_view argument = arguments[next].text.bytes();
    if (argument == "--") {
      ++next;
      break;
    }
    if (argument.size() < 2 || argument.front() != '-') break;
    ++next;
    if (argument == "--help" || argument == "-h") {
      commandLine.action = CommandLine::Action::kHelp;
      return commandLine;
    }
    if (argument == "--version") {
      commandLine.action = CommandLine::Action::kVersion;
      return commandLine;
    }
    if (argument == kTableOption) {
      if (next == arguments.size()) {
        return usageError("テーブルのファイル名がありません (no table name after): ", argument);
      }
      const services::TypedText& tableName = arguments[next++];
      if (!tableName.expressible) return usageError(kInexpressibleTable, tableName.text.bytes());
      commandLine.tableName = tableName.text;
    } else if (argument.starts_with("--table=")) {
      const std::string_view name = argument.substr(kTableOption.size() + 1);
      if (!arguments[next - 1].expressible) return usageError(kInexpressibleTable, name);
      commandLine.tableName = arguments[next - 1].text.part(kTableOption.size() + 1);
    } else {
      return usageError("不明なオプションです (unknown option): ", argument);
    }
  }
  for (; next < arguments.size(); ++next) {
    commandLine.sourceNames.push_back(arguments[next]);
  }
  if (commandLine.sourceNames.empty()) {
    return usageError("変換元ファイル名がありません (no source named)", "");
  }
  commandLine.action = CommandLine::Action::kBatch;
  return commandLine;
}

}  // namespace kuwake::app
