/*
 * Prints the three closing reports and holds the wording they share. Each takes its words once
 * from reportWords(), writes its text with the location, and leaves the key prompt and the wait to
 * endReport(). Only the fatal report looks up an error code, in the same table that
 * errorMessageText() reads. Nothing here ends the program.
 */
#include "app/error_report.h"

#include <string>

#include "services/process/locale_codec.h"

namespace kuwake::services {
namespace {

constexpr std::string_view kModuleName = "KUWAKE";

// The words of the reports, in Japanese, and in English for a terminal that cannot show
// Japanese (its conversion could not be set up): a report must be read to be of use.
struct ReportWords {
  // Also picks the column of kErrorTexts in the fatal report.
  bool japanese;
  std::string_view line;  // after the location number: 行
  std::string_view error;
  std::string_view stopped;
  std::string_view internalFault;
  std::string_view pressAnyKey;
};
// Filled by position: five of the fields are string_view, so two texts in the wrong order would
// still compile. The same holds for the two texts of each row in kErrorTexts.
constexpr ReportWords kJapanese{true,           "行", ":エラー[", "中断しました ",
                                "続行不可能なエラーが発生しました ", "任意のキーを押してください"};
// The word after the number is empty here, so location 120 reads "[120]", where the Japanese has
// "[120行]".
constexpr ReportWords kEnglish{false, "", ": error [", "Stopped ", "Unrecoverable error ",
                               "Press any key"};

const ReportWords& reportWords() { return terminalShowsJapanese() ? kJapanese : kEnglish; }

// Each text fits every failure its code is given for, on either system (the errno and
// Windows error numbers of os_error_*.cc).
struct ErrorText {
  int code;
  std::string_view japanese;
  std::string_view english;
};
constexpr ErrorText kErrorTexts[] = {
    {error::kInvalidArgument, "処理に正しくない値が渡されました",
     "an invalid value was given to an operation"},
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
    {error::kNotSupported, "この操作はサポートされていません", "the operation is not supported"},
    {error::kReadPastEnd, "ファイルを読めません（空のファイルか、読み取りの障害です）",
     "the file cannot be read (it is empty, or a read failed)"},
    {error::kBadFileName, "ファイル名が正しくないか、その名前では使えません",
     "a bad file name, or one that cannot be used"},
    {error::kDriveLocked, "ドライブがロックされています", "the drive is locked"},
    {error::kDeviceUnusable, "装置を使えません（装置の指定の誤り、用紙切れ、違うディスク）",
     "the device cannot be used (a wrong device, out of paper, another disk)"},
    {error::kNameTooLong, "ファイル名が長すぎます", "the file name is too long"},
    {error::kNotFound, "ファイルまたはフォルダが見つからないか、開けません",
     "file or folder not found, or it cannot be opened"},
    {error::kAlreadyExists, "同じ名前のファイルがすでにあります", "a file of that name exists already"},
    {error::kTooManyFiles, "開いているファイルが多すぎます", "too many files open"},
    {error::kDiskFull, "ディスクがいっぱいか、書き込めません", "the disk is full, or cannot be written"},
    {error::kDiskFormat, "ディスクを読めません（形式の違い、ディスクの障害）",
     "the disk cannot be read (another format, a damaged disk)"},
    {error::kDriveUnavailable, "ドライブを使えません（ないドライブ、準備ができていない、など）",
     "the drive cannot be used (none there, not ready, or the like)"},
    {error::kWriteProtected, "ディスクが書き込み禁止です", "the disk is write-protected"},
    {error::kAccessDenied, "アクセスが拒否されたか、ほかのプログラムが使用中です",
     "access denied, or the file is in use by another program"},
};

// Searches from the top, so the first row with the code counts. The pointer stays good after the
// call, as the table has static storage; nullptr means that no row has the code.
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
  // Returns before the prompt as well, so a script's output holds no request for a key.
  if (keyWait == KeyWait::kNone) return;
  console.print(words.pressAnyKey);
  console.waitKeyToEnd();
  console.printLine("");
}

}  // namespace

// Gives the Japanese text whatever the terminal can show; the fatal report chooses its language
// itself and does not come through here.
std::string_view errorMessageText(int code) {
  const ErrorText* text = errorTextOf(code);
  return text == nullptr ? std::string_view() : text->japanese;
}

void stopMessage(Console& console, Location location, KeyWait keyWait) {
  const ReportWords& words = reportWords();
  console.printLine("");
  console.print(words.stopped);
  // No space stands between the name and the bracket, unlike in the other two reports: "中断しました
  // KUWAKE[120行] ".
  console.print(kModuleName);
  console.print(locationText(location, words));
  console.printLine(" ");
  endReport(console, keyWait, words);
}

void fatalErrorReport(Console& console, const Failure& failure, const ReportNote& note,
                      KeyWait keyWait) {
  const ReportWords& words = reportWords();
  console.printLine("");
  // Location 120 and code 64 give "KUWAKE [120行]:エラー[64]", or in English "KUWAKE [120]: error
  // [64]". The last bracket closes the one that words.error opens.
  console.print(std::string(kModuleName) + " " + locationText(failure.location(), words) +
                std::string(words.error) + std::to_string(failure.code()) + "]");
  // A code without a row leaves the number to speak alone: neither an explanation nor the file
  // name is printed.
  if (const ErrorText* text = errorTextOf(failure.code())) {
    console.printLine("");
    console.print(words.japanese ? text->japanese : text->english);
    if (!failure.fileName().empty()) console.print(": " + failure.fileName());
  }
  if (note) {
    console.printLine("");
    note(console);
  }
  // Ends whichever line came last, the heading, the explanation or the note, before the key
  // prompt.
  console.printLine("");
  endReport(console, keyWait, words);
}

void internalFaultReport(Console& console, Location location, KeyWait keyWait) {
  // The location is the only clue this report gives; it takes no Failure and so shows neither a
  // code nor a file name.
  const ReportWords& words = reportWords();
  console.printLine("");
  console.print(std::string(words.internalFault) + std::string(kModuleName) + " " +
                locationText(location, words));
  console.printLine("");
  endReport(console, keyWait, words);
}

}  // namespace kuwake::services
