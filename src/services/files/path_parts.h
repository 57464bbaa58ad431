// The parts of a path: its folder part and its own file name, and whether it names a file
// whatever the current folder is. POSIX ends a folder part at "/" alone ("\" is an ordinary
// byte of a name there); Windows at "\" and at "/", and a drive ("C:") ends one too. CP932
// is read character by character from the start, since 0x5C is also the second byte of
// 表, ソ, 能 and others.
#pragma once

#include <cstddef>
#include <string_view>

namespace kuwake::services {

enum class PathRules { kPosix, kWindows };

// The rules of the system the program runs on.
[[nodiscard]] PathRules systemPathRules();

// The offset of the file name in path: 0 when it has no folder part, path.size() when it
// ends in a separator.
[[nodiscard]] std::size_t fileNameOffset(std::string_view path, PathRules rules);

// Whether path names the same file from every current folder: from the root on POSIX; on
// Windows from a drive's root ("C:\\") or a share ("\\\\server\\share"), not "C:a.csv"
// nor "\\a.csv", which depend on the current folder of a drive or on the current drive.
[[nodiscard]] bool isFullPath(std::string_view path, PathRules rules);

}  // namespace kuwake::services
