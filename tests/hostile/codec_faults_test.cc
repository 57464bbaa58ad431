// The codec failing under the real program: iconv_open at each of its calls in turn, that
// call alone and every one from it on, with ENOMEM and with EINVAL (the system lacks the
// conversion, as when a gconv module is missing); and iconv itself at its calls. In the
// dialogue, a batch of a UTF-8 source, --help and --version. Every way ends as the clean run
// does, or with the fatal report of error 7 (27 without the conversion) and status 2, in
// text the terminal shows: Japanese, or English where the terminal's own conversion could
// not be set up. No output holds more than the clean run wrote: a UTF-8 source is never
// written as if converted.
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/text/utf8_sequence.h"
#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"

namespace kuwake::testing {
namespace {

const std::filesystem::path kExampleDir = std::filesystem::path(KUWAKE_SOURCE_DIR) / "example";

struct Scenario {
  const char* what;
  std::string input;
  std::vector<std::string> arguments;
};

struct Outcome {
  int exitStatus = -1;
  std::string text;  // standard output, then standard error (UTF-8 for the terminal)
  std::map<std::string, std::string> files;  // the outputs and the report, by name
  long iconvOpens = 0;
  long iconvs = 0;
};

Outcome runScenario(const Scenario& scenario,
                    const std::vector<std::pair<std::string, std::string>>& settings) {
  KuwakeFolder folder(utf8(readBytes(kExampleDir / "変換テーブル.DAT")));
  writeBytes(folder / "住所録.csv", readBytes(kExampleDir / "住所録.csv"));
  writeBytes(folder / "取引先.csv", utf8(readBytes(kExampleDir / "取引先.csv")));
  const std::filesystem::path log =
      folder.path().parent_path() / (folder.path().filename().string() + ".codec.log");
  ProgramOptions options;
  options.arguments = scenario.arguments;
  options.captureErrors = true;
  options.environment = {{"LD_PRELOAD", KUWAKE_FAULT_PRELOAD}, {"KUWAKE_SHIM_LOG", log.string()}};
  options.environment.insert(options.environment.end(), settings.begin(), settings.end());
  const ProgramResult result = folder.run(scenario.input, options);
  Outcome outcome{result.exitStatus, result.output + result.errors, {}, 0, 0};
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find("_NEW") != std::string::npos || name.find("_x") != std::string::npos) {
      outcome.files[name] = readBytes(entry.path());
    }
  }
  for (const auto& report : reportFilesIn(folder.path())) {
    outcome.files["report"] = readBytes(report);
  }
  std::istringstream lines(readBytes(log));
  std::filesystem::remove(log);
  long number = 0;
  std::string call;
  std::string kind;
  while (lines >> number >> call >> kind) {
    if (call == "iconv_open") outcome.iconvOpens = number;
    if (call == "iconv") outcome.iconvs = number;
  }
  return outcome;
}

bool isUtf8(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<services::Utf8Character> character = services::utf8CharacterAt(text, at);
    if (!character) return false;
    at += character->length;
  }
  return true;
}

// The text as a terminal without its conversion shows it: "?" for each character beyond
// ASCII.
std::string withoutJapanese(const std::string& text) {
  std::string shown;
  for (const char byte : text) {
    const auto value = static_cast<unsigned char>(byte);
    if (value < 0x80) {
      shown.push_back(byte);
    } else if (value >= 0xC0) {
      shown.push_back('?');
    }
  }
  return shown;
}

// The clean run's outcome, or the fatal report of code in Japanese or English, with the
// outputs no further than the clean run's.
void expectCleanOrReport(const Outcome& run, const Outcome& clean, int code, bool displayFailed) {
  EXPECT_TRUE(isUtf8(run.text)) << run.text;
  if (run.exitStatus == clean.exitStatus && run.exitStatus != 2) {
    EXPECT_EQ(run.files, clean.files);
    // Without the terminal's conversion the usage is shown in English alone, its few
    // Japanese names as "?"; a failed iconv call may show one text so.
    if (!displayFailed && run.text != clean.text) {
      const std::string english = clean.text.substr(clean.text.find("Usage: kuwake"));
      EXPECT_TRUE(run.text == english || run.text == withoutJapanese(english)) << run.text;
    }
    return;
  }
  EXPECT_EQ(run.exitStatus, 2) << run.text;
  const std::string japanese = "エラー[" + std::to_string(code) + "]\n" +
                               (code == 7 ? "メモリが足りません" : "システムのエラーが発生しました");
  const std::string english = ": error [" + std::to_string(code) + "]\n" +
                              (code == 7 ? "out of memory" : "a system error occurred");
  EXPECT_TRUE(run.text.find(japanese) != std::string::npos ||
              run.text.find(english) != std::string::npos)
      << run.text;
  for (const auto& [name, written] : run.files) {
    ASSERT_TRUE(clean.files.contains(name)) << name;
    // Whole records of the clean run's, and the closing mark of a file cut short.
    std::string records = written;
    if (records.ends_with('\x1A')) records.pop_back();
    if (name != "report") {
      EXPECT_TRUE(clean.files.at(name).starts_with(records)) << name;
    }
  }
}

TEST(CodecFaults, EveryWayEndsReadablyAsTheCleanRunOrWithItsCode) {
  const Scenario scenarios[] = {
      {"the dialogue, a CP932 source", "1\n住所録.csv\n\n", {}},
      {"a batch of a UTF-8 source", "", {"取引先.csv"}},
      {"--help", "", {"--help"}},
      {"--version", "", {"--version"}},
  };
  int runs = 0;
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.what);
    const Outcome clean = runScenario(scenario, {});
    ASSERT_EQ(clean.exitStatus, 0) << clean.text;
    for (const int failWith : {ENOMEM, EINVAL}) {
      const int code = failWith == ENOMEM ? 7 : 27;
      const std::string errnoText = std::to_string(failWith);
      // Every iconv_open, then each in turn, alone and from it on.
      expectCleanOrReport(runScenario(scenario, {{"KUWAKE_SHIM_ICONV_ERRNO", errnoText}}),
                          clean, code, false);
      ++runs;
      for (long at = 1; at <= clean.iconvOpens; ++at) {
        for (const bool onward : {false, true}) {
          SCOPED_TRACE("iconv_open " + std::to_string(at) + (onward ? " on" : "") + " errno " +
                       errnoText);
          std::vector<std::pair<std::string, std::string>> settings = {
              {"KUWAKE_SHIM_ICONV_ERRNO", errnoText},
              {"KUWAKE_SHIM_ICONV_OPEN_AT", std::to_string(at)}};
          if (onward) settings.emplace_back("KUWAKE_SHIM_ICONV_ONWARD", "1");
          expectCleanOrReport(runScenario(scenario, settings), clean, code, false);
          ++runs;
        }
      }
    }
    // iconv itself: each call, or some forty spread over the eleven thousand that make the
    // CP932 tables for a UTF-8 source.
    const long step = clean.iconvs <= 100 ? 1 : clean.iconvs / 40;
    for (long at = 1; at <= clean.iconvs; at += step) {
      SCOPED_TRACE("iconv " + std::to_string(at));
      const std::vector<std::pair<std::string, std::string>> settings = {
          {"KUWAKE_SHIM_ICONV_ERRNO", std::to_string(ENOMEM)},
          {"KUWAKE_SHIM_ICONV_AT", std::to_string(at)}};
      expectCleanOrReport(runScenario(scenario, settings), clean, 7, true);
      ++runs;
    }
    const std::string what = scenario.what;
    RecordProperty(what + " iconv_open calls", static_cast<int>(clean.iconvOpens));
    RecordProperty(what + " iconv calls", static_cast<int>(clean.iconvs));
    std::cout << scenario.what << ": " << clean.iconvOpens << " iconv_open, " << clean.iconvs
              << " iconv calls\n";
  }
  std::cout << runs << " runs with a failing codec\n";
}

}  // namespace
}  // namespace kuwake::testing
