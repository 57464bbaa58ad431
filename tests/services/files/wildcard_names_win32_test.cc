// The wildcards of a batch argument, expanded by the program itself on Windows: matched
// without regard to case against the long names of plain files in the argument's folder,
// hidden and system files left out, in the order of the folder's listing.
#include "services/files/wildcard_names.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/process/wide_text.h"
#include "support/cp932.h"
#include "support/temp_folder.h"

namespace kuwake::services {
namespace {

using testing::cp932;

std::vector<std::string> cp932Names(std::initializer_list<std::string_view> utf8Names) {
  std::vector<std::string> names;
  for (const std::string_view name : utf8Names) names.push_back(cp932(name));
  return names;
}

TEST(WildcardNames, LastPartIsMatchedAgainstThePlainFilesOfItsFolder) {
  testing::TempFolder folder;
  const testing::CurrentFolder inside(folder.path());
  for (const char* name : {"b.csv", "A.CSV", "c.txt", "d.csvx", "hidden.csv", "system.csv",
                           "住所録.csv", "表.csv", "é.csv", "sub/x.csv", "sub/y.txt"}) {
    std::filesystem::create_directories((folder / name).parent_path());
    testing::writeBytes(folder / name, "");
  }
  std::filesystem::create_directory(folder / "folder.csv");
  SetFileAttributesW((folder / "hidden.csv").wstring().c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW((folder / "system.csv").wstring().c_str(), FILE_ATTRIBUTE_SYSTEM);

  const struct {
    const char* argument;
    std::vector<std::string> names;
    bool takesAccented;  // whether é.csv matches: it has no CP932 name
  } cases[] = {
      {"*.csv", cp932Names({"A.CSV", "b.csv", "住所録.csv", "表.csv"}), true},
      {"*.CS?", cp932Names({"A.CSV", "b.csv", "住所録.csv", "表.csv"}), true},
      {"?.csv", cp932Names({"A.CSV", "b.csv", "表.csv"}), true},
      {"*住所*", cp932Names({"住所録.csv"}), false},
      {"*", cp932Names({"A.CSV", "b.csv", "c.txt", "d.csvx", "住所録.csv", "表.csv"}), true},
      {"sub\\*", {"sub\\x.csv", "sub\\y.txt"}, false},
      {"sub/*.csv", {"sub/x.csv"}, false},
      {".\\sub\\?.csv", {".\\sub\\x.csv"}, false},
      // No match, a wildcard in a folder part, a missing folder, no wildcard: as given.
      {"*.none", {"*.none"}, false},
      {"s?b\\x.csv", {"s?b\\x.csv"}, false},
      {"none\\*.csv", {"none\\*.csv"}, false},
      {"b.csv", {"b.csv"}, false},
      {"gone.csv", {"gone.csv"}, false},
  };
  for (const auto& c : cases) {
    const ArgumentNames names = namesOfArgument(cp932(c.argument));
    std::vector<std::string> found;
    for (const FileName& name : names.names) found.push_back(name.bytes());
    EXPECT_EQ(found, c.names) << c.argument;
    // Shown with the geta mark, and never converted under that other name.
    EXPECT_EQ(names.unnamable,
              c.takesAccented ? cp932Names({"〓.csv"}) : std::vector<std::string>())
        << c.argument;
  }
}

// A match keeps the forms its file's name is written in: 〜 U+301C, which CP932 holds as
// ～, goes back to the system as U+301C.
TEST(WildcardNames, AMatchKeepsTheFormsOfItsCharacters) {
  testing::TempFolder folder;
  const testing::CurrentFolder inside(folder.path());
  testing::writeBytes(folder.path() / L"a\u301Cb.csv", "");
  const ArgumentNames names = namesOfArgument("a*.csv");
  ASSERT_EQ(names.names.size(), 1u);
  EXPECT_TRUE(names.names[0].inSecondForm(1));
  EXPECT_EQ(wideFromName(names.names[0]), L"a\u301Cb.csv");
}

}  // namespace
}  // namespace kuwake::services
