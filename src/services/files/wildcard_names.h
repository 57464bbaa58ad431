// The names one argument of a batch stands for. Windows shells pass "*.csv" to the program
// as it is, so there "*" (any characters) and "?" (one character) in an argument's last
// part are matched, without regard to case, against the names in its folder: plain files
// only, hidden and system files left out, sorted by name as the file system lists them. A
// POSIX shell has expanded them already: there an argument is its own name.
#pragma once

#include <string>
#include <vector>

#include "services/text/file_name.h"

namespace kuwake::services {

struct ArgumentNames {
  // The names to convert, in order, each with the argument's folder part in front and in
  // the forms the system spells it. An argument that matches nothing, or has no wildcard
  // in its last part, stands for itself.
  std::vector<FileName> names;
  // Matching files whose names CP932 cannot hold, shown as the console would show them:
  // they cannot be named inside the program and are not converted.
  std::vector<std::string> unnamable;
};

// A folder that cannot be listed raises Failure with the argument.
[[nodiscard]] ArgumentNames namesOfArgument(const FileName& argument);

}  // namespace kuwake::services
