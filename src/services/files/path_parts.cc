/*
 * Reads paths as bytes alone, without asking the system. The caller passes the rules, so paths of
 * either system can be split on both.
 */
#include "services/files/path_parts.h"

#include "services/text/byte_text.h"

namespace kuwake::services {
namespace {

bool isAsciiLetter(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool isWindowsSeparator(char byte) { return byte == '\\' || byte == '/'; }

bool startsWithDrive(std::string_view path) {
  return path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':';
}

}  // namespace

std::size_t fileNameOffset(std::string_view path, PathRules rules) {
  if (rules == PathRules::kPosix) {
    // "/" is never a CP932 trail byte: the last one ends the folder part.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
  }
  std::size_t nameStart = 0;
  if (startsWithDrive(path)) nameStart = 2;
  for (std::size_t at = nameStart; at < path.size();) {
    const std::size_t length = characterLength(path, at);
    // A two-byte character is stepped over whole, so its second byte never counts as a separator.
    // For "C:\a\b.csv" nameStart goes 2, 3, 5.
    if (length == 1 && isWindowsSeparator(path[at])) nameStart = at + 1;
    at += length;
  }
  return nameStart;
}

bool isFullPath(std::string_view path, PathRules rules) {
  if (rules == PathRules::kPosix) return path.starts_with('/');
  // "C:" alone is too short and "C:a" lacks the separator: neither is full.
  if (startsWithDrive(path)) return path.size() >= 3 && isWindowsSeparator(path[2]);
  return path.size() >= 2 && isWindowsSeparator(path[0]) && isWindowsSeparator(path[1]);
}

}  // namespace kuwake::services
