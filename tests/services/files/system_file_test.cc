// The system's files as both systems' implementations give them: the cut-back to whole
// records after a failed write, the files open for reading that no output may replace,
// and what a name stands for.
#include "services/files/system_file.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "services/failure.h"
#include "support/temp_folder.h"

namespace kuwake::services {
namespace {

using testing::CurrentFolder;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

int removalCode(std::string_view name) {
  try {
    removeFileName(name);
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

TEST(SystemFile, CutBackKeepsTheWholeRecordsAndTheirClosing) {
  // A CP932 output closes with its mark; a UTF-8 or LF-ended one whose source had none, bare.
  for (const std::string_view closing : {std::string_view("\x1A"), std::string_view()}) {
    TempFolder folder;
    const CurrentFolder inside(folder.path());
    {
      SystemFile file = SystemFile::createNew("out");
      std::size_t wrote = 0;
      ASSERT_EQ(file.write("a\r\nb\r\nhalf", 10, wrote), 0);
      EXPECT_EQ(wrote, 10u);
      file.cutBack(6, closing);
      EXPECT_EQ(file.close(), 0);
    }
    EXPECT_EQ(readBytes(folder / "out"), "a\r\nb\r\n" + std::string(closing));
  }
}

TEST(SystemFile, ReadAtLeavesTheSequentialReadWhereItWas) {
  TempFolder folder;
  const CurrentFolder inside(folder.path());
  writeBytes(folder / "in", "0123456789");
  SystemFile file = SystemFile::openToRead("in");
  char bytes[4] = {};
  std::size_t got = 0;
  ASSERT_EQ(file.read(bytes, 3, got), 0);
  EXPECT_EQ(std::string(bytes, got), "012");
  ASSERT_EQ(file.readAt(7, bytes, 4, got), 0);
  EXPECT_EQ(std::string(bytes, got), "789");
  ASSERT_EQ(file.readAt(10, bytes, 4, got), 0);
  EXPECT_EQ(got, 0u);
  std::uint64_t size = 0;
  ASSERT_EQ(file.size(size), 0);
  EXPECT_EQ(size, 10u);
  ASSERT_EQ(file.read(bytes, 3, got), 0);
  EXPECT_EQ(std::string(bytes, got), "345");
}

TEST(SystemFile, AFileOpenForReadingIsNotReplaced) {
  TempFolder folder;
  const CurrentFolder inside(folder.path());
  writeBytes(folder / "list.txt", "x");
  writeBytes(folder / "other.txt", "y");
  {
    const SystemFile list = SystemFile::openToRead("list.txt");
    EXPECT_EQ(removalCode("list.txt"), 75);
    EXPECT_EQ(readBytes(folder / "list.txt"), "x");
    EXPECT_EQ(removalCode("other.txt"), 0);
  }
  EXPECT_EQ(removalCode("list.txt"), 0);  // closed, it may go
  EXPECT_FALSE(std::filesystem::exists(folder / "list.txt"));
  EXPECT_EQ(removalCode("missing.txt"), 0);
}

TEST(SystemFile, LookUpTellsPlainFilesFromFoldersAndMissingNames) {
  TempFolder folder;
  const CurrentFolder inside(folder.path());
  writeBytes(folder / "plain", "");
  std::filesystem::create_directory(folder / "dir");
  EXPECT_EQ(lookUpName("plain").kind, FileKind::kPlainFile);
  EXPECT_EQ(lookUpName("dir").kind, FileKind::kOther);
  EXPECT_EQ(lookUpName("missing").kind, FileKind::kMissing);
  EXPECT_EQ(lookUpName("nofolder/missing").kind, FileKind::kMissing);
  EXPECT_EQ(lookUpName("\x81").kind, FileKind::kMissing);  // no CP932 name
}

}  // namespace
}  // namespace kuwake::services
