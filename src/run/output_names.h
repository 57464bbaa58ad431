// The names of a run's two output files: baseName + "_NEW" + extension and
// baseName + "_x" + extension, split at the first "." of the file's own name (never in
// a folder name or a drive, so the outputs land beside the source), by the path rules of
// the system the program runs on.
#pragma once

#include <string>
#include <string_view>

namespace kuwake::run {

struct OutputNames {
  std::string converted;
  std::string rejected;
};

[[nodiscard]] OutputNames outputNamesFor(std::string_view sourceName);

}  // namespace kuwake::run
