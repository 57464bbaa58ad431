/*
 * Puts together the help, version and wrong-command-line texts and prints them on the console it
 * is given. Help joins synopsis, details and status list for each language; a wrong command line
 * gets the problem, then the synopsis and a pointer to --help. Both go through showTexts(), which
 * decides whether the Japanese is shown. Nothing here ends the program or sets its exit status.
 */
#include "app/usage.h"

#include <string>

#include "app/exit_status.h"
#include "services/process/locale_codec.h"

namespace kuwake::app {
namespace {

// Each language: the synopsis, which a wrong command line gets too, then the details.
constexpr std::string_view kJapaneseSynopsis =
    "使い方: kuwake\n"
    "          対話で変換します（引数なし）。\n"
    "        kuwake [--table テーブル] [--] 変換元ファイル...\n"
    "          挙げたファイルを順に変換します。質問もキー待ちもしません。\n"
    "        kuwake --help | -h | --version\n";

// Ends with the heading of the exit statuses, so exitStatusList() has to follow it directly. A
// change to the options or files here needs its match in kEnglishDetails.
constexpr std::string_view kJapaneseDetails =
    "\n"
    "オプション（-- より前なら、名前の前にも後ろにも置けます）:\n"
    "  --table テーブル  変換テーブル。省略時はカレントフォルダの 変換テーブル.DAT、\n"
    "                    それもなければ KUWAKE に付いている全町名入りのテーブル（一括変換）\n"
    "  --                オプションの終わり（「-」で始まる名前の前に）\n"
    "  -h, --help        この説明を表示します\n"
    "  --version         版を表示します\n"
    "\n"
    "読むファイル: 変換テーブル、変換元ファイル（変更しません）、一覧ファイル（モード 9）\n"
    "書くファイル: 変換元と同じフォルダに 名前_NEW.拡張子 と 名前_x.拡張子、\n"
    "              カレントフォルダに 変換結果yymmddhhmmss.TXT（一括変換では、同じ名前が\n"
    "              あれば _2、_3 … を付けた名前。何も変換しなかったときは作りません）\n"
    "\n"
    "終了ステータス:\n";

constexpr std::string_view kEnglishSynopsis =
    "Usage: kuwake\n"
    "          converts through the dialogue (no arguments).\n"
    "       kuwake [--table TABLE] [--] SOURCE...\n"
    "          converts the named files in turn; asks nothing, waits for no key.\n"
    "       kuwake --help | -h | --version\n";

constexpr std::string_view kEnglishDetails =
    "\n"
    "Options (anywhere before --, before or after the names):\n"
    "  --table TABLE  the conversion table; by default 変換テーブル.DAT in the current folder,\n"
    "                 or else the complete table that comes with KUWAKE (batch only)\n"
    "  --             ends the options (put it before a name beginning with \"-\")\n"
    "  -h, --help     shows this text\n"
    "  --version      shows the version\n"
    "\n"
    "Reads:  the conversion table, the sources (never changed), a list file (mode 9)\n"
    "Writes: name_NEW.ext and name_x.ext beside each source,\n"
    "        変換結果yymmddhhmmss.TXT in the current folder (in a batch, with _2, _3 ... when\n"
    "        that name is taken, and none when nothing was converted)\n"
    "\n"
    "Exit status:\n";

// The list of exit statuses in one language, from the program's own list.
std::string exitStatusList(std::string_view ExitStatusMeaning::*meaning) {
  // meaning selects the language's member of each entry, so both languages list the same statuses
  // in the same order.
  std::string list;
  for (const ExitStatusMeaning& status : exitStatusMeanings()) {
    std::string number = std::to_string(static_cast<int>(status.status));
    // Pads to five characters so that the meanings line up: "2" gets four spaces. A longer number
    // would be cut.
    number.resize(5, ' ');
    list += "  " + number + std::string(status.*meaning) + "\n";
  }
  return list;
}

// Japanese, then English, unless the locale (or a terminal whose conversion cannot be set
// up) cannot show Japanese.
void showTexts(services::Console& console, std::string_view japanese, std::string_view english) {
  if (!services::localeIsAscii() && services::terminalShowsJapanese()) {
    console.print(japanese);
    console.printLine("");
  }
  console.print(english);
}

}  // namespace

void showHelp(services::Console& console) {
  // The joined strings are temporaries that last until the call returns, so showTexts() can take
  // views of them but must not keep them.
  showTexts(console,
            std::string(kJapaneseSynopsis) + std::string(kJapaneseDetails) +
                exitStatusList(&ExitStatusMeaning::japanese),
            std::string(kEnglishSynopsis) + std::string(kEnglishDetails) +
                exitStatusList(&ExitStatusMeaning::english));
}

void showVersion(services::Console& console) {
  console.printLine(std::string("kuwake ") + KUWAKE_VERSION);
}

void showUsageError(services::Console& errors, std::string_view problem) {
  // Printed outside showTexts(), so the problem appears once, whichever languages follow.
  errors.printLine(std::string("kuwake: ") + std::string(problem));
  showTexts(errors,
            std::string(kJapaneseSynopsis) + "詳しくは kuwake --help を見てください。\n",
            std::string(kEnglishSynopsis) + "See kuwake --help for more.\n");
}

}  // namespace kuwake::app
