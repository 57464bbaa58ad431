#include "services/files/path_parts.h"

#include <gtest/gtest.h>

#include <string>

#include "support/cp932.h"

namespace kuwake::services {
namespace {

using testing::cp932;

TEST(FileNameOffset, FolderPartEndsAsEachSystemSaysReadingCp932FromTheStart) {
  const struct {
    std::string path;
    std::size_t posix;
    std::size_t windows;
  } cases[] = {
      {"a.csv", 0, 0},
      {"./a.csv", 2, 2},
      {".\\a.csv", 0, 2},
      {"..\\data\\a.csv", 0, 8},
      {"d/e\\f/a.csv", 6, 6},
      {"C:\\Users\\taro.yamada\\a.csv", 0, 21},
      {"C:a.csv", 0, 2},
      {"C:", 0, 2},
      {"1:a.csv", 0, 0},                         // no drive: a letter comes first
      {"\\\\server\\share\\a.csv", 0, 15},
      {"dir\\", 0, 4},
      {"dir/", 4, 4},
      // 表 (0x95 0x5C), ソ (0x83 0x5C) and 能 (0x94 0x5C) end in 0x5C: no separator.
      {cp932("a.表.csv"), 0, 0},
      {cp932("ソ.v1\\能.ソ.csv"), 0, 6},
      {cp932("表\\表"), 0, 3},
      {"\x95", 0, 0},                            // a lead byte at the end stands alone
      {"x\x95\\", 0, 0},                         // its trail byte is 0x5C: one character
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileNameOffset(c.path, PathRules::kPosix), c.posix) << testing::utf8(c.path);
    EXPECT_EQ(fileNameOffset(c.path, PathRules::kWindows), c.windows) << testing::utf8(c.path);
  }
}

TEST(FullPath, OnlyAPathFromARootNamesTheSameFileFromEveryFolder) {
  const struct {
    const char* path;
    bool posix;
    bool windows;
  } cases[] = {
      {"/home/a.csv", true, false},  // on Windows: from the current drive
      {"C:\\Users\\a.csv", false, true},
      {"c:/data/a.csv", false, true},
      {"\\\\server\\share\\a.csv", false, true},
      {"//server/share/a.csv", true, true},
      {"C:a.csv", false, false},     // the drive's own current folder
      {"\\a.csv", false, false},    // the current drive
      {"a.csv", false, false},
      {".\\a.csv", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isFullPath(c.path, PathRules::kPosix), c.posix) << c.path;
    EXPECT_EQ(isFullPath(c.path, PathRules::kWindows), c.windows) << c.path;
  }
}

}  // namespace
}  // namespace kuwake::services
