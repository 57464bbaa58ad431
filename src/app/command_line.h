// The command line: none starts the dialogue; --help, -h and --version answer and end;
// names of sources, with "--table FILE" anywhere among them, are converted as one batch.
// The arguments come from services as CP932, like every other name inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kuwake::app {

struct CommandLine {
  enum class Action { kDialogue, kHelp, kVersion, kBatch, kUsageError };
  Action action = Action::kDialogue;
  std::optional<std::string> tableName;  // the conversion table named for a batch
  std::vector<std::string> sourceNames;  // the sources of a batch, in order
  std::string problem;                   // what was wrong, for kUsageError
};

// Reads the arguments that follow the program's name. Options may stand anywhere before
// "--", as GNU tools take them; everything after it is a name, and so is "-" alone.
[[nodiscard]] CommandLine readCommandLine(const std::vector<std::string>& arguments);

}  // namespace kuwake::app
