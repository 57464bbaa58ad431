#include "services/files/wildcard_names.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "services/failure.h"
#include "services/files/path_parts.h"
#include "services/os_error.h"
#include "services/process/wide_text.h"

namespace kuwake::services {
namespace {

bool hasWildcard(std::wstring_view text) { return text.find_first_of(L"*?") != text.npos; }

// The length of the character at offset: a surrogate pair is one character.
std::size_t characterUnits(std::wstring_view text, std::size_t offset) {
  return IS_HIGH_SURROGATE(text[offset]) && offset + 1 < text.size() &&
                 IS_LOW_SURROGATE(text[offset + 1])
             ? 2
             : 1;
}

bool sameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Whether name matches pattern as a whole: "*" any characters, "?" one. The long name
// alone is matched, never the short 8.3 name that the system's own matching also tries
// (where "*.csv" would take "a.csvx" through "A~1.CSV").
bool matches(std::wstring_view pattern, std::wstring_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  // Where the last "*" stood, and where in name its match now ends: a mismatch after it
  // lets it take one character more.
  std::optional<std::size_t> star;
  std::size_t starEnd = 0;
  while (n < name.size()) {
    const std::size_t units = characterUnits(name, n);
    if (p < pattern.size() && pattern[p] == L'*') {
      star = ++p;
      starEnd = n;
    } else if (p < pattern.size() && pattern[p] == L'?') {
      ++p;
      n += units;
    } else if (p < pattern.size() &&
               sameIgnoringCase(pattern.substr(p, characterUnits(pattern, p)),
                                name.substr(n, units))) {
      p += characterUnits(pattern, p);
      n += units;
    } else if (star) {
      p = *star;
      starEnd += characterUnits(name, starEnd);
      n = starEnd;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

// The names in folder (a system name, empty for the current folder, else ending in its
// separator or drive) that match pattern: plain files that are neither hidden nor system.
std::vector<std::wstring> matchingFiles(const std::wstring& folder, std::wstring_view pattern,
                                        std::string_view argument) {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD failure = GetLastError();
    if (failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND) return found;
    throw Failure::fatal(errorCodeFor(static_cast<int>(failure)), argument);
  }
  constexpr DWORD kLeftOut = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE |
                             FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  do {
    if ((entry.dwFileAttributes & kLeftOut) == 0 && matches(pattern, entry.cFileName)) {
      found.emplace_back(entry.cFileName);
    }
  } while (FindNextFileW(search, &entry));
  const DWORD failure = GetLastError();
  FindClose(search);
  if (failure != ERROR_NO_MORE_FILES) {
    throw Failure::fatal(errorCodeFor(static_cast<int>(failure)), argument);
  }
  // The order of a folder's listing on NTFS: upper case, code unit by code unit.
  std::sort(found.begin(), found.end(), [](const std::wstring& a, const std::wstring& b) {
    const int order = CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                           static_cast<int>(b.size()), TRUE);
    return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
  });
  return found;
}

}  // namespace

ArgumentNames namesOfArgument(const FileName& argument) {
  const std::size_t nameStart = fileNameOffset(argument.bytes(), PathRules::kWindows);
  const FileName folder = argument.part(0, nameStart);
  const std::optional<std::wstring> widePattern = wideFromName(argument.part(nameStart));
  const std::optional<std::wstring> wideFolder = wideFromName(folder);
  ArgumentNames result;
  // A wildcard in a folder part is no pattern: the name is taken as it stands.
  if (!widePattern || !wideFolder || !hasWildcard(*widePattern) || hasWildcard(*wideFolder)) {
    result.names.push_back(argument);
    return result;
  }
  for (const std::wstring& file : matchingFiles(*wideFolder, *widePattern, argument.bytes())) {
    const TypedText name = cp932FromTyped(file);
    if (name.expressible) {
      FileName named = folder;
      named.appendName(name.text);
      result.names.push_back(std::move(named));
    } else {
      result.unnamable.push_back(folder.bytes() + name.text.bytes());
    }
  }
  if (result.names.empty() && result.unnamable.empty()) result.names.emplace_back(argument);
  return result;
}

}  // namespace kuwake::services
