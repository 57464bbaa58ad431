// Runs the real built kuwake_table_maker with given arguments and catches what it writes to
// standard output and standard error.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kuwake::testing {

struct TableMakerResult {
  int exitStatus = -1;
  std::string output;  // standard output, bytes as written
  std::string errors;  // standard error
};

// Runs the maker in folder, which also holds the captured streams. With a file-size limit
// (as `ulimit -f` sets one) a write beyond it fails instead of ending the program.
[[nodiscard]] TableMakerResult runTableMaker(const TempFolder& folder,
                                             const std::vector<std::string>& arguments,
                                             std::optional<long> fileSizeLimit = std::nullopt);

}  // namespace kuwake::testing
