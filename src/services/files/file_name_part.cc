#include "services/files/file_name_part.h"

#include "services/text/byte_text.h"

namespace kuwake::services {
namespace {

bool isAsciiLetter(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

std::size_t fileNameOffset(std::string_view path, PathRules rules) {
  if (rules == PathRules::kPosix) {
    // "/" is never a CP932 trail byte: the last one ends the folder part.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
  }
  std::size_t nameStart = 0;
  if (path.size() >= 2 && isAsciiLetter(path[0]) && path[1] == ':') nameStart = 2;
  for (std::size_t at = nameStart; at < path.size();) {
    const std::size_t length = characterLength(path, at);
    if (length == 1 && (path[at] == '\\' || path[at] == '/')) nameStart = at + 1;
    at += length;
  }
  return nameStart;
}

}  // namespace kuwake::services
