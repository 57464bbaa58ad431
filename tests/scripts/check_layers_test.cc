// scripts/check-layers on this tree and on small trees that break one rule each: the tree
// passes, and each wrong include fails the check with its file, the include and the rule.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/program.h"
#include "support/temp_folder.h"

namespace kuwake::testing {
namespace {

// Serves twice: as the place the script is run from and as the real tree that the first test
// checks.
const std::filesystem::path kSourceDir = KUWAKE_SOURCE_DIR;

// Runs the script of the real source tree on the given tree. The tree is passed as an argument, so
// a temporary tree needs only its src/ files and no copy of the script.
ProgramResult checkLayers(const std::filesystem::path& tree) {
  ProgramOptions options;
  options.binary = kSourceDir / "scripts/check-layers";
  options.arguments = {tree.string()};
  return runProgram(tree, "", options);
}

// A tree whose includes keep every rule: each layer, each room, the text room's platform
// pair and an arrow files -> process between rooms.
void writeRightTree(const TempFolder& tree) {
  // Each pair is a path below the tree and the text of that file. Several included headers, such
  // as run/run.h and ward/table.h, are not written, and the tree still passes: the check judges
  // the include lines, not whether their targets exist. The number of pairs is repeated in the
  // output that ATreeThatKeepsEveryRulePasses expects, so both must change together.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"src/app/main.cc",
       "#include <clocale>\n#include \"app/session.h\"\n#include \"run/run.h\"\n"
       "#include \"services/console/console.h\"\n"},
      {"src/app/session.h", "#pragma once\n#include \"ward/table.h\"\n"},
      {"src/run/run.cc",
       "#include <string>\n#include \"run/run.h\"\n#include \"ward/table.h\"\n"
       "#include \"services/files/file.h\"\n"},
      {"src/ward/table.cc",
       "#include <string_view>\n#include \"ward/table.h\"\n#include \"services/text/bytes.h\"\n"
       "#include \"services/failure.h\"\n#include \"services/location.h\"\n"},
      {"src/services/failure.h", "#pragma once\n#include <string>\n"},
      {"src/services/text/bytes.cc", "#include \"services/text/bytes.h\"\n#include \"services/failure.h\"\n"},
      {"src/services/text/cp932_unicode_posix.cc",
       "#include <iconv.h>\n#include \"services/text/cp932_unicode.h\"\n"},
      {"src/services/files/file_posix.cc",
       "#include <sys/stat.h>\n#include <unistd.h>\n#include \"services/os_error.h\"\n"
       "#include \"services/process/signals.h\"\n#include \"services/text/bytes.h\"\n"},
      {"src/services/console/console.cc", "#include \"services/text/bytes.h\"\n"},
      {"src/services/process/signals_posix.cc",
       "#include <signal.h>\n#include \"services/failure.h\"\n"},
  };
  // The folders made here are also the ones the wrong files of the last test go into.
  for (const auto& [name, text] : files) {
    std::filesystem::create_directories((tree / name).parent_path());
    writeBytes(tree / name, text);
  }
}

// A wrong include anywhere in the project's src/ fails this test, and the script's output then
// shows which one.
TEST(CheckLayers, ThisTreeKeepsTheLayers) {
  const ProgramResult result = checkLayers(kSourceDir);
  EXPECT_EQ(result.exitStatus, 0) << result.output;
}

// The baseline for the wrong includes below: because this tree passes as it stands, a failure
// there comes from the one file added to it.
TEST(CheckLayers, ATreeThatKeepsEveryRulePasses) {
  TempFolder tree;
  writeRightTree(tree);
  const ProgramResult result = checkLayers(tree.path());
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  // The count covers headers as well as .cc files, and the comparison is exact, so a file that the
  // script skipped would show here.
  EXPECT_EQ(result.output, "check-layers: the includes of 10 files run with the layers\n");
}

// Each case adds one file to a fresh right tree. None of the names is already used there, so no
// right file is overwritten.
TEST(CheckLayers, EachWrongIncludeIsNamedWithItsFileAndRule) {
  const struct {
    const char* file;
    // May hold blanks around the "#", as in the first case; the script still has to recognise the
    // include and print it in the plain form.
    const char* line;  // the wrong include, as written in the file
    // Path, include and rule, joined by ": ", without the line end.
    const char* fault;  // the line the check prints for it
  } cases[] = {
      {"src/run/uses_app.cc", "  #  include \"app/session.h\"",
       "src/run/uses_app.cc: #include \"app/session.h\": against the direction app -> run -> "
       "ward -> services"},
      {"src/services/files/up.h", "#include \"ward/table.h\"",
       "src/services/files/up.h: #include \"ward/table.h\": against the direction app -> run -> "
       "ward -> services"},
      {"src/ward/reads_files.cc", "#include \"services/files/file.h\"",
       "src/ward/reads_files.cc: #include \"services/files/file.h\": ward/ includes only "
       "services/text/, services/failure.h and services/location.h"},
      {"src/ward/rules.h", "#include <boost/rules.hpp>",
       "src/ward/rules.h: #include <boost/rules.hpp>: ward/ includes only the standard library "
       "and its own few headers"},
      {"src/ward/system.cc", "#include <unistd.h>",
       "src/ward/system.cc: #include <unistd.h>: only services/ includes platform headers"},
      {"src/app/screen.h", "#include <windows.h>",
       "src/app/screen.h: #include <windows.h>: only services/ includes platform headers"},
      {"src/run/waits.h", "#include \"services/process/signal_wait_posix.h\"",
       "src/run/waits.h: #include \"services/process/signal_wait_posix.h\": only services/ "
       "includes platform headers"},
      {"src/services/text/bytes_posix.cc", "#include <iconv.h>",
       "src/services/text/bytes_posix.cc: #include <iconv.h>: services/text/ is pure: only its "
       "pair cp932_unicode_posix/_win32 includes platform headers"},
      {"src/services/text/waits.cc", "#include \"services/process/signals.h\"",
       "src/services/text/waits.cc: #include \"services/process/signals.h\": no arrow text -> "
       "process between the rooms of services/"},
      {"src/services/process/opens.cc", "#include \"services/files/file.h\"",
       "src/services/process/opens.cc: #include \"services/files/file.h\": no arrow process -> "
       "files between the rooms of services/ (files -> process is included too: a circle)"},
      {"src/ward/near.cc", "#include \"table.h\"",
       "src/ward/near.cc: #include \"table.h\": not a file of app/, run/, ward/ or services/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Made anew for each case: a wrong file left from an earlier one would raise the count of 1
    // expected below.
    TempFolder tree;
    writeRightTree(tree);
    // The allowed <string> comes first, so the script has to read past a right include to reach
    // the wrong one.
    writeBytes(tree / c.file, std::string("#include <string>\n") + c.line + "\n");
    const ProgramResult result = checkLayers(tree.path());
    EXPECT_EQ(result.exitStatus, 1);
    // The added "\n" makes the whole first line match, so a rule text that runs on longer fails
    // too.
    EXPECT_TRUE(result.output.starts_with(std::string(c.fault) + "\n")) << result.output;
    // One wrong include counts once, even when two rules fit. <unistd.h> in ward/ is neither a
    // standard library header nor allowed outside services/, yet only the platform rule is
    // reported.
    EXPECT_NE(result.output.find("check-layers: includes against the layers in src/: 1\n"),
              std::string::npos)
        << result.output;
  }
}

}  // namespace
}  // namespace kuwake::testing
