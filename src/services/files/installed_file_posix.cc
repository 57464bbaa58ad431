#include "services/files/installed_file.h"

#include <unistd.h>

#include <cerrno>

#include "services/files/system_file.h"
#include "services/process/locale_codec.h"

namespace kuwake::services {
namespace {

// Where the install puts the data, from the folder of the program: the build's two install
// folders as a relative path, in the bytes of the file system (escaped by the build, so that
// no character set conversion touches them).
constexpr std::string_view kDataFolderFromProgram = KUWAKE_DATA_FROM_PROGRAM;

// The program's own file, as the kernel names it: links resolved, so that the data found
// is that of the install the program belongs to.
std::optional<std::string> programFile() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// folder with relative appended, "." and ".." taken off as they come, so that the name
// shown is the one an operator knows (…/share/kuwake, not …/bin/../share/kuwake). The
// program's folder has no link in it, so a ".." there is its parent.
std::string joined(std::string folder, std::string_view relative) {
  while (!relative.empty()) {
    const std::size_t slash = relative.find('/');
    const std::string_view part = relative.substr(0, slash);
    relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == ".." && folder.size() > 1) {
      folder.resize(folder.rfind('/') == 0 ? 1 : folder.rfind('/'));
    } else if (part != "..") {
      if (!folder.ends_with('/')) folder += '/';
      folder += part;
    }
  }
  return folder;
}

}  // namespace

std::optional<InstalledFile> InstalledFile::find(std::string_view cp932Name) {
  const std::optional<std::string> program = programFile();
  const std::optional<std::string> name = systemNameOf(FileName(cp932Name));
  if (!program || !name) return std::nullopt;
  const std::string folder =
      joined(program->substr(0, program->rfind('/')), kDataFolderFromProgram);
  std::string spelling = folder + "/" + *name;
  if (lookUpSpelledName(spelling).kind != FileKind::kPlainFile) return std::nullopt;
  // The terminal shows names in the codeset of the file names: the spelling is shown as it is.
  std::string reportName = fromTerminalText(spelling).text.bytes();
  std::string shownName = spelling;
  return InstalledFile(std::move(spelling), std::move(shownName), std::move(reportName));
}

}  // namespace kuwake::services
