/*
 * Checks the names of a source's two output files. outputNamesFor puts _NEW (converted) or _x
 * (rejected) before the first dot of the file name, or at its end when there is no dot. The first
 * test uses paths with "/" or no folder; the second uses backslashes and drives, where the split
 * can depend on the system's path rules.
 */
#include "run/output_names.h"

#include <gtest/gtest.h>

#include <string>

#include "services/files/path_parts.h"
#include "support/cp932.h"

namespace kuwake::run {
namespace {

using testing::cp932;

// Dots in folder parts don't count: "../in/a.b.txt" splits after "a", not at "..". A leading dot
// does count, so ".hidden" has nothing before its suffix.
TEST(OutputNames, SplitAtTheFirstDotOfTheFileName) {
  const struct {
    const char* source;
    const char* converted;
    const char* rejected;
  } cases[] = {
      {"addr.csv", "addr_NEW.csv", "addr_x.csv"},
      {"addr", "addr_NEW", "addr_x"},
      {"a.b.txt", "a_NEW.b.txt", "a_x.b.txt"},
      {"./addr.csv", "./addr_NEW.csv", "./addr_x.csv"},
      {"../in/a.b.txt", "../in/a_NEW.b.txt", "../in/a_x.b.txt"},
      {"dir.v2/addr", "dir.v2/addr_NEW", "dir.v2/addr_x"},
      {"/abs/dir.d/x.y", "/abs/dir.d/x_NEW.y", "/abs/dir.d/x_x.y"},
      {".hidden", "_NEW.hidden", "_x.hidden"},
      {"d/.hidden", "d/_NEW.hidden", "d/_x.hidden"},
      {"name.", "name_NEW.", "name_x."},
  };
  for (const auto& c : cases) {
    const OutputNames names = outputNamesFor(c.source);
    EXPECT_EQ(names.converted, c.converted) << c.source;
    EXPECT_EQ(names.rejected, c.rejected) << c.source;
  }
}

// A backslash ends a folder part on Windows only; a drive ends one there too.
TEST(OutputNames, BackslashPathsSplitAsTheSystemNamesFiles) {
  // Picks the column for the running system, so one run checks only that half of each row.
  const bool windows = services::systemPathRules() == services::PathRules::kWindows;
  const struct {
    std::string source;
    std::string posix;    // converted name where "\" is an ordinary byte
    std::string windows;  // converted name where it ends a folder part
  } cases[] = {
      {cp932(".\\住所録.csv"), cp932("_NEW.\\住所録.csv"), cp932(".\\住所録_NEW.csv")},
      {"..\\data\\a.csv", "_NEW..\\data\\a.csv", "..\\data\\a_NEW.csv"},
      {"C:\\Users\\taro.yamada\\a.csv", "C:\\Users\\taro_NEW.yamada\\a.csv",
       "C:\\Users\\taro.yamada\\a_NEW.csv"},
      {"v1.2\\a.csv", "v1_NEW.2\\a.csv", "v1.2\\a_NEW.csv"},
      {"C:a.b.csv", "C:a_NEW.b.csv", "C:a_NEW.b.csv"},
      {"C:.csv", "C:_NEW.csv", "C:_NEW.csv"},
      // The trail byte 0x5C of 表, ソ and 能 ends nothing.
      {cp932("a.表.csv"), cp932("a_NEW.表.csv"), cp932("a_NEW.表.csv")},
      {cp932("ソ.v1\\能.ソ.csv"), cp932("ソ_NEW.v1\\能.ソ.csv"), cp932("ソ.v1\\能_NEW.ソ.csv")},
  };
  for (const auto& c : cases) {
    const std::string& expected = windows ? c.windows : c.posix;
    EXPECT_EQ(outputNamesFor(c.source).converted, expected) << testing::utf8(c.source);
    std::string rejected = expected;
    // The rejected name differs only in its suffix, so it is derived here. Each expected name must
    // contain "_NEW": otherwise find returns npos and replace throws.
    rejected.replace(rejected.find("_NEW"), 4, "_x");
    EXPECT_EQ(outputNamesFor(c.source).rejected, rejected) << testing::utf8(c.source);
  }
}

}  // namespace
}  // namespace kuwake::run
