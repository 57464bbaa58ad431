#include "app/error_report.h"

#include <string>

#include "services/process/locale_codec.h"

namespace kuwake::services {
namespace {

constexpr std::string_view kModuleName = "KUWAKE";

// The words of the reports, in Japanese, and in English for a terminal that cannot show
// Japanese (its conversion could not be set up): a report must be read to be of use.
struct ReportWords {
  bool japanese;
  std::string_view line;  // after the location number: 行
  std::string_view error;
  std::string_view stopped;
  std::string_view internalFault;
  std::string_view pressAnyKey;
};
constexpr ReportWords kJapanese{true, "行", ":エラー[", "中断しました ", "続行不可能なエラーが発生しました ",
                                "任意のキーを押してください"};
constexpr ReportWords kEnglish{false, "", ": error [", "Stopped ", "Unrecoverable error ",
                               "Press any key"};

const ReportWords& reportWords() { return terminalShowsJapanese() ? kJapanese : kEnglish; }

struct ErrorText {
  int code;
  std::string_view japanese;
  std::string_view english;
};
constexpr ErrorText kErrorTexts[] = {
    {error::kInvalidArgument, "文字列の操作に正しくない値が渡されました",
     "an invalid value was given to a text operation"},
    {error::kOutOfRange, "数値が扱える範囲を超えました", "a number is out of range"},
    {error::kNoMemory, "メモリが足りません", "out of memory"},
    {error::kSubscriptOutOfRange, "表に入りきりません（変換テーブルは1000件まで）",
     "the table is full (the conversion table holds 1000 entries)"},
    {error::kDivisionByZero, "0で割ろうとしました", "division by zero"},
    {error::kUnreadableText,
     "UTF-16 のファイルか、Shift_JIS にない文字があります。UTF-8 か Shift_JIS で保存し直してください",
     "a UTF-16 file, or a character Shift_JIS lacks: save it again as UTF-8 or Shift_JIS"},
    {error::kTextTooLong, "1行が長すぎます（32767バイトまで）",
     "a line is too long (32767 bytes at most)"},
    {error::kOtherSystemError, "システムのエラーが発生しました", "a system error occurred"},
    {error::kReadPastEnd, "ファイルの終わりを越えて読もうとしました（空のファイルです）",
     "reading past the end of the file (the file is empty)"},
    {error::kBadFileName, "ファイル名が正しくありません", "bad file name"},
    {error::kNotFound, "ファイルまたはフォルダが見つかりません", "file or folder not found"},
    {error::kAlreadyExists, "同じ名前のファイルがすでにあります", "a file of that name exists already"},
    {error::kTooManyFiles, "開いているファイルが多すぎます", "too many files open"},
    {error::kDiskFull, "ディスクがいっぱいです", "the disk is full"},
    {error::kAccessDenied, "アクセスが拒否されたか、ほかのプログラムが使用中です",
     "access denied, or the file is in use by another program"},
};

const ErrorText* errorTextOf(int code) {
  for (const ErrorText& text : kErrorTexts) {
    if (text.code == code) return &text;
  }
  return nullptr;
}

std::string locationText(Location location, const ReportWords& words) {
  // Piece by piece: GCC 12 at -O2 takes "literal" + std::string for an overlap (-Wrestrict).
  std::string text = "[";
  text += std::to_string(static_cast<unsigned>(location));
  text += words.line;
  text += "]";
  return text;
}

// The key prompt and the wait that end a report on the operator's console.
void endReport(Console& console, KeyWait keyWait, const ReportWords& words) {
  if (keyWait == KeyWait::kNone) return;
  console.print(words.pressAnyKey);
  console.waitKeyToEnd();
  console.printLine("");
}

}  // namespace

std::string_view inputAgainMessage() { return "もう一度入力してください"; }

std::string_view errorMessageText(int code) {
  const ErrorText* text = errorTextOf(code);
  return text == nullptr ? std::string_view() : text->japanese;
}

void stopMessage(Console& console, Location location, KeyWait keyWait) {
  const ReportWords& words = reportWords();
  console.printLine("");
  console.print(words.stopped);
  console.print(kModuleName);
  console.print(locationText(location, words));
  console.printLine(" ");
  endReport(console, keyWait, words);
}

void fatalErrorReport(Console& console, const Failure& failure, std::string_view note,
                      KeyWait keyWait) {
  const ReportWords& words = reportWords();
  console.printLine("");
  console.print(std::string(kModuleName) + " " + locationText(failure.location(), words) +
                std::string(words.error) + std::to_string(failure.code()) + "]");
  if (const ErrorText* text = errorTextOf(failure.code())) {
    console.printLine("");
    console.print(words.japanese ? text->japanese : text->english);
    if (!failure.fileName().empty()) console.print(": " + failure.fileName());
  }
  if (!note.empty()) {
    console.printLine("");
    console.print(note);
  }
  console.printLine("");
  endReport(console, keyWait, words);
}

void internalFaultReport(Console& console, Location location, KeyWait keyWait) {
  const ReportWords& words = reportWords();
  console.printLine("");
  console.print(std::string(words.internalFault) + std::string(kModuleName) + " " +
                locationText(location, words));
  console.printLine("");
  endReport(console, keyWait, words);
}

}  // namespace kuwake::services
