#include "app/error_report.h"

#include <string>

namespace kuwake::services {
namespace {

constexpr std::string_view kModuleName = "KUWAKE";
constexpr std::string_view kPressAnyKey = "任意のキーを押してください";

std::string locationText(Location location) {
  // Piece by piece: GCC 12 at -O2 takes "literal" + std::string for an overlap (-Wrestrict).
  std::string text = "[";
  text += std::to_string(static_cast<unsigned>(location));
  text += "行]";
  return text;
}

// The key prompt and the wait that end a report on the operator's console.
void endReport(Console& console, KeyWait keyWait) {
  if (keyWait == KeyWait::kNone) return;
  console.print(kPressAnyKey);
  console.waitKeyToEnd();
  console.printLine("");
}

}  // namespace

// Each text fits every failure its code is given for, on either system (the errno and
// Windows error numbers of os_error_*.cc).
std::string_view errorMessageText(int code) {
  switch (code) {
    case error::kInvalidArgument:
      return "処理に正しくない値が渡されました";
    case error::kOutOfRange:
      return "数値が扱える範囲を超えました";
    case error::kNoMemory:
      return "メモリが足りません";
    case error::kSubscriptOutOfRange:
      return "表に入りきりません（変換テーブルは1000件まで）";
    case error::kDivisionByZero:
      return "0で割ろうとしました";
    case error::kTextTooLong:
      return "1行が長すぎます（32767バイトまで）";
    case error::kOtherSystemError:
      return "システムのエラーが発生しました";
    case error::kNotSupported:
      return "この操作はサポートされていません";
    case error::kReadPastEnd:
      return "ファイルを読めません（空のファイルか、読み取りの障害です）";
    case error::kBadFileName:
      return "ファイル名が正しくないか、その名前では使えません";
    case error::kDriveLocked:
      return "ドライブがロックされています";
    case error::kDeviceUnusable:
      return "装置を使えません（装置の指定の誤り、用紙切れ、違うディスク）";
    case error::kNameTooLong:
      return "ファイル名が長すぎます";
    case error::kNotFound:
      return "ファイルまたはフォルダが見つからないか、開けません";
    case error::kAlreadyExists:
      return "同じ名前のファイルがすでにあります";
    case error::kTooManyFiles:
      return "開いているファイルが多すぎます";
    case error::kDiskFull:
      return "ディスクがいっぱいか、書き込めません";
    case error::kDiskFormat:
      return "ディスクを読めません（形式の違い、ディスクの障害）";
    case error::kDriveUnavailable:
      return "ドライブを使えません（ないドライブ、準備ができていない、など）";
    case error::kWriteProtected:
      return "ディスクが書き込み禁止です";
    case error::kAccessDenied:
      return "アクセスが拒否されたか、ほかのプログラムが使用中です";
    default:
      return {};
  }
}

void stopMessage(Console& console, Location location, KeyWait keyWait) {
  console.printLine("");
  console.print("中断しました ");
  console.print(kModuleName);
  console.print(locationText(location));
  console.printLine(" ");
  endReport(console, keyWait);
}

void fatalErrorReport(Console& console, const Failure& failure, const ReportNote& note,
                      KeyWait keyWait) {
  console.printLine("");
  console.print(std::string(kModuleName) + " " + locationText(failure.location()) + ":エラー[" +
                std::to_string(failure.code()) + "]");
  if (const std::string_view text = errorMessageText(failure.code()); !text.empty()) {
    console.printLine("");
    console.print(text);
    if (!failure.fileName().empty()) console.print(": " + failure.fileName());
  }
  if (note) {
    console.printLine("");
    note(console);
  }
  console.printLine("");
  endReport(console, keyWait);
}

void internalFaultReport(Console& console, Location location, KeyWait keyWait) {
  console.printLine("");
  console.print("続行不可能なエラーが発生しました " + std::string(kModuleName) + " " +
                locationText(location));
  console.printLine("");
  endReport(console, keyWait);
}

}  // namespace kuwake::services
