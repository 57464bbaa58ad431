// The report files ("変換結果" + 12 digits + ".TXT", or a batch's "_2", "_3" … before the
// ".TXT") that an execution left in a folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace kuwake::testing {

// In the order of their names.
[[nodiscard]] std::vector<std::filesystem::path> reportFilesIn(const std::filesystem::path& folder);
// The bytes of the one report file in folder, or a text saying there is not exactly one.
[[nodiscard]] std::string singleReportBytes(const std::filesystem::path& folder);
// The report name the program gives at a moment, in this process's local time.
[[nodiscard]] std::filesystem::path reportNameAt(std::time_t moment);

}  // namespace kuwake::testing
