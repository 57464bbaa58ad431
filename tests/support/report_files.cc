/*
 * Finds report files by the shape of their names, reads the bytes when there is exactly one, and
 * builds the name expected for a given moment.
 */
#include "support/report_files.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace kuwake::testing {

namespace {

bool allDigits(std::string_view text) {
  // Empty text counts as no digits, which rejects a name whose "_" has no number after it.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "変換結果" + 12 digits, then "_" and a number or nothing, then ".TXT".
bool isReportName(std::string_view name) {
  const std::string_view prefix = "変換結果";
  if (!name.starts_with(prefix) || !name.ends_with(".TXT")) return false;
  // Cannot underflow: the prefix and ".TXT" share no bytes, so a name that passed both checks
  // holds at least their two lengths.
  const std::string_view stamp = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  if (stamp.size() < 12 || !allDigits(stamp.substr(0, 12))) return false;
  return stamp.size() == 12 || (stamp[12] == '_' && allDigits(stamp.substr(13)));
}

}  // namespace

std::vector<std::filesystem::path> reportFilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (isReportName(entry.path().filename().string())) found.push_back(entry.path());
  }
  // Directory order is unspecified. By bytes "." sorts before "_", so the plain name precedes its
  // "_2", but "_10" also precedes "_2".
  std::sort(found.begin(), found.end());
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
  // tm_year counts from 1900 and tm_mon from 0: 1 June 2024, 09:05:07 gives 240601090507.
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d%02d", local.tm_year % 100,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return "変換結果" + std::string(stamp) + ".TXT";
}

}  // namespace kuwake::testing
