// Output files and symbolic links: a link planted at an output's name is replaced itself and
// never written through. (Wine makes no real reparse points, so the Windows side of this
// cannot be shown under it.)
#include <filesystem>

#include <gtest/gtest.h>

#include "services/failure.h"
#include "services/files/text_file.h"
#include "support/temp_folder.h"

namespace kuwake::services {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

TEST(OutputFile, ReplacingNeverWritesThroughALink) {
  TempFolder folder;
  writeBytes(folder / "target", "keep");
  std::filesystem::create_symlink(folder / "target", folder / "out");
  try {
    (void)OutputFile::openForOutput((folder / "out").string());
    ADD_FAILURE() << "a new file was opened over the link";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), 64);
  }
  OutputFile::replace((folder / "out").string()).close();
  EXPECT_EQ(readBytes(folder / "target"), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(folder / "out"));
  EXPECT_EQ(readBytes(folder / "out"), "\x1A");
}

}  // namespace
}  // namespace kuwake::services
