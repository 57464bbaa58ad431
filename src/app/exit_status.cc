/*
 * Lists the exit statuses with their meanings by joining two tables: the program's own ends with
 * fixed words, then the ends from outside with the words services gives for this system. Nothing
 * is sorted, so the order of numbers rests on the order of the rows and on the first table
 * standing first.
 */
#include "app/exit_status.h"

#include <iterator>

#include "services/process/signals.h"

namespace kuwake::app {
namespace {

// These run 0, 1, 2, 3, 64, all below the 129 that opens the second table; a new status belongs at
// its place by number.
constexpr ExitStatusMeaning kOwnEnds[] = {
    {ExitStatus::kDone, "正常終了（一括変換では、挙げたファイルをすべて変換した）",
     "done (in a batch, every named source was converted)"},
    {ExitStatus::kStopped, "最初の質問の答えが正しくなかった", "invalid answer to the first prompt"},
    {ExitStatus::kFatalError, "エラーで止まった（一括変換ではエラー報告を標準エラー出力へ）",
     "stopped by an error (in a batch the report goes to standard error)"},
    {ExitStatus::kSourcesMissing,
     "一括変換で、見つからない変換元か変換しない変換元（UTF-16、Shift_JIS にない文字の名前）があった"
     "（ほかは変換済み）",
     "a batch named sources that were not found or were refused (UTF-16, a name with a "
     "character Shift_JIS lacks); the others were converted"},
    {ExitStatus::kUsageError, "コマンドラインが正しくない", "invalid command line"},
};

// The ends that come from outside, in the words of this system; one it has no way to
// send (Windows has no SIGQUIT) is not listed.
constexpr struct {
  services::Ending ending;
  ExitStatus status;
} kOutsideEnds[] = {
    {services::Ending::kConsoleClosed, ExitStatus::kConsoleClosed},
    {services::Ending::kInterrupted, ExitStatus::kInterrupted},
    {services::Ending::kQuit, ExitStatus::kQuit},
    {services::Ending::kTerminated, ExitStatus::kTerminated},
};

}  // namespace

std::vector<ExitStatusMeaning> exitStatusMeanings() {
  std::vector<ExitStatusMeaning> meanings(std::begin(kOwnEnds), std::end(kOwnEnds));
  for (const auto& end : kOutsideEnds) {
    const services::EndingCause cause = services::endingCause(end.ending);
    // Empty words leave the status out: without SIGQUIT the list goes from 130 straight to 143.
    if (!cause.japanese.empty()) meanings.push_back({end.status, cause.japanese, cause.english});
  }
  return meanings;
}

}  // namespace kuwake::app
