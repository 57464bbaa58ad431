/*
 * Checks how the names of the converted and reject files are made from a source name, by putting
 * _NEW or _x before the first dot of its last path component.
 */
#include "run/output_names.h"

#include <gtest/gtest.h>

namespace kuwake::run {
namespace {

TEST(OutputNames, SplitAtTheFirstDotOfTheFileName) {
  // Without a dot the suffix goes at the end, and dots in folder names do not count: dir.v2/addr
  // gives dir.v2/addr_NEW. A leading dot leaves nothing before the suffix.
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

}  // namespace
}  // namespace kuwake::run
