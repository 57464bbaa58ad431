#include "app/exit_status.h"

namespace kuwake::app {
namespace {

constexpr ExitStatusMeaning kMeanings[] = {
    {ExitStatus::kDone, "正常終了（一括変換では、挙げたファイルをすべて変換した）",
     "done (in a batch, every named source was converted)"},
    {ExitStatus::kStopped, "最初の質問の答えが正しくなかった", "invalid answer to the first prompt"},
    {ExitStatus::kFatalError, "エラーで止まった（一括変換ではエラー報告を標準エラー出力へ）",
     "stopped by an error (in a batch the report goes to standard error)"},
    {ExitStatus::kSourcesMissing,
     "一括変換で、見つからない変換元か変換しない変換元（UTF-16）があった（ほかは変換済み）",
     "a batch named sources that were not found or were refused (UTF-16); the others were "
     "converted"},
    {ExitStatus::kUsageError, "コマンドラインが正しくない", "invalid command line"},
    {ExitStatus::kConsoleClosed, "端末が閉じられた、または入力が終わった",
     "the terminal was closed, or the input ended"},
    {ExitStatus::kInterrupted, "Ctrl+C で中断した", "interrupted by Ctrl+C"},
    {ExitStatus::kQuit, "Ctrl+\\（SIGQUIT）で終了した", "ended by Ctrl+\\ (SIGQUIT)"},
    {ExitStatus::kTerminated, "SIGTERM で終了した", "ended by SIGTERM"},
};

}  // namespace

std::span<const ExitStatusMeaning> exitStatusMeanings() { return kMeanings; }

}  // namespace kuwake::app
