#include "app/dialogue.h"

#include <string>

#include "app/conversion_session.h"
#include "app/error_report.h"
#include "app/listed_source.h"
#include "app/quoted_name.h"
#include "run/conversion_table_file.h"
#include "run/form_notice.h"
#include "services/files/text_file.h"
#include "services/location.h"
#include "services/process/signals.h"
#include "services/text/byte_text.h"
#include "services/text/utf8_name.h"

namespace kuwake::app {
namespace {

using services::Location;
using services::LocationStep;

constexpr std::string_view kModePrompt = "(1)ファイル名を指定  [9]ファイル名一覧ファイル ";
constexpr std::string_view kSourceNamePrompt = "変換元ファイル名=";
constexpr std::string_view kListNamePrompt = "ファイル名一覧ファイル名=";

// Asks until an existing file is named; no message, no limit. The name as the system
// spells the file found.
services::FileName askForExistingFile(services::Console& console, std::string_view prompt) {
  for (;;) {
    if (std::optional<services::FileName> found =
            services::existingFile(withoutQuotes(console.readConsoleName(prompt)))) {
      return std::move(*found);
    }
  }
}

void convertListedFiles(services::Console& console, ReportedRun& reportedRun) {
  LocationStep step(Location::kListNamePrompt);
  const services::FileName listName = askForExistingFile(console, kListNamePrompt);
  step.moveTo(Location::kListReading);
  services::InputFile list = services::InputFile::openForInput(listName);
  const services::SourceForm form = list.recogniseForm();
  if (form.encoding == services::TextEncoding::kUtf16) {
    console.printLine(run::utf16Refusal(list.name()));
    return;
  }
  while (!list.atEndOfFile()) {
    services::checkSignals();
    const std::string_view line = list.readRecordView();
    // A UTF-8 line says the forms of its characters; one with a character CP932 lacks is
    // error 55, as it would name another file.
    const services::FileName sourceName = form.encoding == services::TextEncoding::kUtf8
                                              ? services::typedFromUtf8(line).name()
                                              : services::FileName(line);
    // Each line is a name as it stands, untrimmed, quotes around it apart; one that names
    // no file is skipped.
    (void)convertListedSource(reportedRun, withoutQuotes(sourceName));
  }
}

}  // namespace

ExitStatus runDialogue(services::Console& console) {
  ConversionSession session(std::string(run::kConversionTableFileName));

  session.moveTo(Location::kModePrompt);
  const std::string modeAnswer = console.readConsoleItem(kModePrompt);
  session.moveTo(Location::kModeCheck);
  // Passes when the answer stands in "19": the empty answer, 1, 9 and 19.
  if (services::findOffset("19", modeAnswer) == services::kNotFound) {
    services::stopMessage(console, Location::kModeCheck);
    return ExitStatus::kStopped;
  }

  session.convert(console, console, ReportRule::kDialogue, [&](ReportedRun& reportedRun) {
    if (modeAnswer == "1") {
      session.moveTo(Location::kSourceNamePrompt);
      const services::FileName sourceName = askForExistingFile(console, kSourceNamePrompt);
      (void)reportedRun.convert(sourceName);
    } else if (modeAnswer == "9") {
      convertListedFiles(console, reportedRun);
    }
  });
  console.printLine("何かキーを押してください");
  console.waitKey();
  return ExitStatus::kDone;
}

}  // namespace kuwake::app
