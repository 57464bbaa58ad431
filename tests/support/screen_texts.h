// The program's own screen texts as the terminal shows them (UTF-8), for the tests that
// read its output: one spelling of each, so that a changed text is changed once.
#pragma once

#include <string>

namespace kuwake::testing {

inline const std::string kModePrompt = "(1)ファイル名を指定  [9]ファイル名一覧ファイル ";
inline const std::string kClosing = "変換終了。\n何かキーを押してください\n";
inline const std::string kPressAnyKey = "\n任意のキーを押してください\n";
// The line a report of a missing conversion table ends with.
inline const std::string kTableHint =
    "カレントフォルダに 変換テーブル.DAT を置くか、一括変換では --table で指定してください。";

}  // namespace kuwake::testing
