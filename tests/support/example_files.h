// The example folder of the source tree by the files it ships: the conversion table, two
// sources and their list. Whatever else is there (the outputs and reports of someone who
// tried the example, files of their own) is no part of it, and no test copies it.
// Include where KUWAKE_SOURCE_DIR names the source tree.
#pragma once

#include <filesystem>
#include <string_view>

namespace kuwake::testing {

inline constexpr std::u8string_view kExampleFiles[] = {u8"変換テーブル.DAT", u8"住所録.csv",
                                                       u8"取引先.csv", u8"一覧.txt"};

inline std::filesystem::path exampleFolder() {
  return std::filesystem::path(KUWAKE_SOURCE_DIR) / "example";
}

// Copies the example's files into folder, replacing files of the same name.
inline void copyExampleFiles(const std::filesystem::path& folder) {
  for (const std::u8string_view name : kExampleFiles) {
    std::filesystem::copy_file(exampleFolder() / name, folder / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace kuwake::testing
