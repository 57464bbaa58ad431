// What the fuzz targets share: a failed property aborts with its reason (libFuzzer keeps
// the input as a finding), and a plain model of how a file splits into record lines that
// the real reader and the table loader are checked against.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace kuwake::fuzz {

inline void check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

struct ModelLine {
  std::string_view text;        // the record line, without its terminator
  std::string_view terminator;  // CR LF, CR, LF, or empty for a last line that has none
};

// The lines of a file: one 0x1A that is the last byte is no data; a line ends at CR, an LF
// right after the CR belongs to it (or, with lineEnd LF, at every LF); every other byte (a
// lone LF, NUL, another 0x1A) is part of the line; a last line without terminator counts
// only when it is not empty.
inline std::vector<ModelLine> modelLines(std::string_view bytes, char lineEnd = '\r') {
  if (!bytes.empty() && bytes.back() == '\x1A') bytes.remove_suffix(1);
  std::vector<ModelLine> lines;
  while (!bytes.empty()) {
    const std::size_t cr = bytes.find(lineEnd);
    if (cr == std::string_view::npos) {
      lines.push_back({bytes, {}});
      break;
    }
    const std::size_t terminatorSize = lineEnd == '\r' && bytes.substr(cr + 1, 1) == "\n" ? 2 : 1;
    lines.push_back({bytes.substr(0, cr), bytes.substr(cr, terminatorSize)});
    bytes.remove_prefix(cr + terminatorSize);
  }
  return lines;
}

}  // namespace kuwake::fuzz
