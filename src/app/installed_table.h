// The complete conversion table that an install puts in its data folder, and the line the
// report of a missing table adds to point at it (only when that file is there).
#pragma once

#include <string>

#include "services/failure.h"

namespace kuwake::app {

// The note for the fatal error report of failure; empty unless the table was not found
// and the installed one exists.
[[nodiscard]] std::string installedTableNote(const services::Failure& failure);

}  // namespace kuwake::app
