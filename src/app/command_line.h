// The command line: none starts the dialogue; --help, -h and --version answer and end;
// names of sources, with "--table FILE" anywhere among them, are converted as one batch.
// The arguments come from services as CP932, like every other name inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/text/file_name.h"

namespace kuwake::app {

struct CommandLine {
  enum class Action { kDialogue, kHelp, kVersion, kBatch, kUsageError };
  Action action = Action::kDialogue;
  std::optional<services::FileName> tableName;  // the conversion table named for a batch
  // The sources of a batch, in order; one CP932 cannot hold is refused by the batch.
  std::vector<services::TypedText> sourceNames;
  std::string problem;  // what was wrong, for kUsageError
};

// Reads the arguments that follow the program's name. Options may stand anywhere before
// "--", as GNU tools take them; everything after it is a name, and so is "-" alone. A
// table name CP932 cannot hold is a wrong command line: it would name another file.
[[nodiscard]] CommandLine readCommandLine(const std::vector<services::TypedText>& arguments);

}  // namespace kuwake::app
