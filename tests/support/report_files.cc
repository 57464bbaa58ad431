/*
 * Finds and builds report names of one pattern, and reads a report back when the folder holds
 * exactly one. The search goes by name alone, while building fills the twelve digits from local
 * time.
 */
#include "support/report_files.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/temp_folder.h"

namespace kuwake::testing {

std::vector<std::filesystem::path> reportFilesIn(const std::filesystem::path& folder) {
  const std::string prefix = "変換結果";
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The sizes add up to 12 + 12 + 4 = 28 bytes. This test comes first, so the iterators used for
    // the digits stay inside the name.
    if (name.size() == prefix.size() + 12 + 4 && name.starts_with(prefix) &&
        name.ends_with(".TXT") &&
        std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end() - 4,
                    [](char c) { return c >= '0' && c <= '9'; })) {
      found.push_back(entry.path());
    }
  }
  return found;
}

std::string singleReportBytes(const std::filesystem::path& folder) {
  const auto reports = reportFilesIn(folder);
  return reports.size() == 1 ? readBytes(reports[0])
                             : std::to_string(reports.size()) + " report files";
}

std::filesystem::path reportNameAt(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  char stamp[32];
  // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2 and is printed
  // as 2403.
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d%02d", local.tm_year % 100,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return "変換結果" + std::string(stamp) + ".TXT";
}

}  // namespace kuwake::testing
