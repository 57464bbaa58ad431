// The names of a run's two output files: baseName + "_NEW" + extension and
// baseName + "_x" + extension, split at the first "." of the file's own name (never in
// a folder name or a drive, so the outputs land beside the source), by the path rules of
// the system the program runs on. They keep the source name's forms of its two-form
// characters, so that they carry the characters its file has.
#pragma once

#include "services/text/file_name.h"

namespace kuwake::run {

struct OutputNames {
  services::FileName converted;
  services::FileName rejected;
};

[[nodiscard]] OutputNames outputNamesFor(const services::FileName& sourceName);

}  // namespace kuwake::run
