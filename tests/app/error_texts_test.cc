// The error codes an office reads about: the Windows README lists every code the program
// explains, each with the very text the report shows.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/error_report.h"
#include "support/cp932.h"
#include "support/temp_folder.h"

namespace kuwake::testing {
namespace {

TEST(ErrorTexts, TheWindowsReadmeListsEveryCodeWithItsText) {
  const std::string readme = readBytes(std::filesystem::path(KUWAKE_SOURCE_DIR) / "packaging" /
                                       "windows" / "README.txt");
  int explained = 0;
  for (int code = 0; code < 2000; ++code) {
    const std::string_view text = services::errorMessageText(code);
    if (text.empty()) continue;
    ++explained;
    std::string line = "\n  " + std::to_string(code);
    line.append(8 - line.size(), ' ');  // the code in five columns after two blanks
    EXPECT_NE(readme.find(line + utf8(text) + "\n"), std::string::npos) << line << utf8(text);
  }
  EXPECT_GE(explained, 14);  // the codes of both systems, at the least
}

}  // namespace
}  // namespace kuwake::testing
