#include "app/dialogue.h"

#include <string>

#include "app/listed_source.h"
#include "app/report_name.h"
#include "run/conversion_run.h"
#include "run/run_counters.h"
#include "services/byte_text.h"
#include "services/error_report.h"
#include "services/location.h"
#include "services/signals.h"
#include "services/text_file.h"
#include "ward/conversion_table.h"
#include "ward/record_analysis.h"
#include "ward/split_town_rules.h"
#include "ward/ward_names.h"

namespace kuwake::app {
namespace {

using services::enterLocation;
using services::Location;

constexpr std::string_view kModePrompt = "(1)ファイル名を指定  [9]ファイル名一覧ファイル ";
constexpr std::string_view kSourceNamePrompt = "変換元ファイル名=";
constexpr std::string_view kListNamePrompt = "ファイル名一覧ファイル名=";

// Asks until an existing file is named; no message, no limit.
std::string askForExistingFile(services::Console& console, std::string_view prompt) {
  for (;;) {
    std::string name = console.readConsoleLine(prompt);
    if (services::fileExists(name)) return name;
  }
}

void convertListedFiles(services::Console& console, run::ConversionRun& conversionRun,
                        services::OutputFile& report, run::RunCounters& counters) {
  enterLocation(Location::kListNamePrompt);
  const std::string listName = askForExistingFile(console, kListNamePrompt);
  enterLocation(Location::kListReading);
  services::InputFile list = services::InputFile::openForInput(listName);
  std::string sourceName;
  while (!list.atEndOfFile()) {
    services::checkSignals();
    list.readRecordLine(sourceName);
    // Each line is a name as it stands, untrimmed; one that names no file is skipped.
    convertListedSource(conversionRun, sourceName, report, counters);
  }
}

}  // namespace

ExitStatus runDialogue(services::Console& console) {
  enterLocation(Location::kStartUp);
  const ward::WardNames wardNames = ward::builtInWardNames();
  const ward::SplitTownRules splitTownRules = ward::builtInSplitTownRules();
  run::RunCounters counters;
  const ward::ConversionTable conversionTable = ward::loadConversionTable();
  const ward::RecordAnalysis analysis(wardNames, splitTownRules, conversionTable);

  enterLocation(Location::kModePrompt);
  const std::string modeAnswer = console.readConsoleItem(kModePrompt);
  enterLocation(Location::kModeCheck);
  // Passes when the answer stands in "19": the empty answer, 1, 9 and 19.
  if (services::findBytes(1, "19", modeAnswer) == 0) {
    services::stopMessage(console, Location::kModeCheck);
    return ExitStatus::kStopped;
  }

  enterLocation(Location::kCreateReport);
  services::OutputFile report =
      services::OutputFile::openForOutput(reportNameFor(services::readClock()));
  run::ConversionRun conversionRun(console, analysis);
  if (modeAnswer == "1") {
    enterLocation(Location::kSourceNamePrompt);
    const std::string sourceName = askForExistingFile(console, kSourceNamePrompt);
    conversionRun.convert(sourceName, report, counters);
  } else if (modeAnswer == "9") {
    convertListedFiles(console, conversionRun, report, counters);
  }
  enterLocation(Location::kCloseReport);
  report.close();

  enterLocation(Location::kClosingLines);
  console.printLine("変換終了。");
  console.printLine("何かキーを押してください");
  console.waitKey();
  return ExitStatus::kDone;
}

}  // namespace kuwake::app
