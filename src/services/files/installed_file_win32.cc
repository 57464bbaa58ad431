#include "services/files/installed_file.h"

#include <windows.h>

#include "services/files/system_file.h"
#include "services/process/wide_text.h"

namespace kuwake::services {
namespace {

// The full name of kuwake.exe itself.
std::optional<std::wstring> programFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::optional<InstalledFile> InstalledFile::find(std::string_view cp932Name) {
  const std::optional<std::wstring> program = programFile();
  const std::optional<std::wstring> name = wideFromName(FileName(cp932Name));
  if (!program || !name) return std::nullopt;
  // The zip puts the table beside the program.
  const std::wstring path = program->substr(0, program->find_last_of(L"\\/") + 1) + *name;
  std::string spelling(reinterpret_cast<const char*>(path.data()), path.size() * sizeof(wchar_t));
  if (lookUpSpelledName(spelling).kind != FileKind::kPlainFile) return std::nullopt;
  // A console here takes CP932, which shows what it can of the name.
  std::string shownName = cp932FromTyped(path).text.bytes();
  std::string reportName = shownName;
  return InstalledFile(std::move(spelling), std::move(shownName), std::move(reportName));
}

}  // namespace kuwake::services
