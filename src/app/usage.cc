#include "app/usage.h"

#include <string>

#include "app/exit_status.h"
#include "services/failure.h"
#include "services/process/locale_codec.h"
#include "services/process/signals.h"

namespace kuwake::app {
namespace {

// Each language: the synopsis, which a wrong command line gets too, then the details.
constexpr std::string_view kJapaneseSynopsis =
    "使い方: kuwake\n"
    "          対話で変換します（引数なし）。\n"
    "        kuwake [--table テーブル] [--] 変換元ファイル...\n"
    "          挙げたファイルを順に変換します。質問もキー待ちもしません。\n"
    "        kuwake --help | -h | --version\n";

constexpr std::string_view kJapaneseDetails =
    "\n"
    "オプション:\n"
    "  --table テーブル  変換テーブル（省略時はカレントフォルダの 変換テーブル.DAT）\n"
    "  --                オプションの終わり（「-」で始まる名前の前に）\n"
    "  -h, --help        この説明を表示します\n"
    "  --version         版を表示します\n"
    "\n"
    "読むファイル: 変換テーブル、変換元ファイル（変更しません）、一覧ファイル（モード 9）\n"
    "書くファイル: 変換元と同じフォルダに 名前_NEW.拡張子 と 名前_x.拡張子、\n"
    "              カレントフォルダに 変換結果yymmddhhmmss.TXT\n"
    "\n"
    "終了ステータス:\n"
    "  0    正常終了\n"
    "  1    最初の質問の答えが正しくなかった\n"
    "  2    エラーで止まった（一括変換ではエラー報告を標準エラー出力へ）\n"
    "  3    一括変換で、見つからない変換元があった（ほかは変換済み）\n"
    "  64   コマンドラインが正しくない\n";

constexpr std::string_view kEnglishSynopsis =
    "Usage: kuwake\n"
    "          converts through the dialogue (no arguments).\n"
    "       kuwake [--table TABLE] [--] SOURCE...\n"
    "          converts the named files in turn; asks nothing, waits for no key.\n"
    "       kuwake --help | -h | --version\n";

constexpr std::string_view kEnglishDetails =
    "\n"
    "Options:\n"
    "  --table TABLE  the conversion table (default: 変換テーブル.DAT in the current folder)\n"
    "  --             ends the options (put it before a name beginning with \"-\")\n"
    "  -h, --help     shows this text\n"
    "  --version      shows the version\n"
    "\n"
    "Reads:  the conversion table, the sources (never changed), a list file (mode 9)\n"
    "Writes: name_NEW.ext and name_x.ext beside each source,\n"
    "        変換結果yymmddhhmmss.TXT in the current folder\n"
    "\n"
    "Exit status:\n"
    "  0    done\n"
    "  1    invalid answer to the first prompt\n"
    "  2    stopped by an error (in a batch the report goes to standard error)\n"
    "  3    a batch named sources that do not exist (the others were converted)\n"
    "  64   invalid command line\n";

// The statuses of the ends that come from outside, in the words of this system.
std::string signalStatusLines(bool japanese) {
  const struct {
    services::Ending ending;
    ExitStatus status;
  } ends[] = {
      {services::Ending::kConsoleClosed, ExitStatus::kConsoleClosed},
      {services::Ending::kInterrupted, ExitStatus::kInterrupted},
      {services::Ending::kQuit, ExitStatus::kQuit},
      {services::Ending::kTerminated, ExitStatus::kTerminated},
  };
  std::string lines;
  for (const auto& end : ends) {
    const services::EndingCause cause = services::endingCause(end.ending);
    const std::string_view words = japanese ? cause.japanese : cause.english;
    if (words.empty()) continue;
    lines += "  " + std::to_string(static_cast<int>(end.status)) + "  ";
    lines += words;
    lines += "\n";
  }
  return lines;
}

// Japanese, then English, unless the locale cannot show Japanese.
void showTexts(services::Console& console, std::string_view japanese, std::string_view english) {
  if (!services::localeIsAscii()) {
    console.print(japanese);
    console.printLine("");
  }
  console.print(english);
}

}  // namespace

void showHelp(services::Console& console) {
  showTexts(console,
            std::string(kJapaneseSynopsis) + std::string(kJapaneseDetails) +
                signalStatusLines(true),
            std::string(kEnglishSynopsis) + std::string(kEnglishDetails) +
                signalStatusLines(false));
}

void showVersion(services::Console& console) {
  console.printLine(std::string("kuwake ") + KUWAKE_VERSION);
}

void showUsageError(services::Console& errors, std::string_view problem) {
  errors.printLine(std::string("kuwake: ") + std::string(problem));
  showTexts(errors,
            std::string(kJapaneseSynopsis) + "詳しくは kuwake --help を見てください。\n",
            std::string(kEnglishSynopsis) + "See kuwake --help for more.\n");
}

}  // namespace kuwake::app
