// The names of a batch as the command line gives them (on Windows, with each pattern
// already expanded to the names it matches), sorted out before any is converted. A name
// with "*" or "?" is a pattern nothing matched, as a shell passes it on: it names no
// file. A name that is an output of another name of the batch (X_NEW.csv or X_x.csv beside
// X.csv) is passed over, so that "kuwake *.csv" run again does not convert what it wrote.
#pragma once

#include <vector>

#include "services/text/file_name.h"

namespace kuwake::app {

struct BatchName {
  enum class Kind { kSource, kPattern, kOutput };
  services::FileName name;
  Kind kind = Kind::kSource;
  services::FileName outputOf;  // for kOutput: the name of the batch whose output it is
};

// The names in their order, each sorted out. An output is one in the forms of its two-form
// characters too: a～b_NEW.csv is no output of a〜b.csv.
[[nodiscard]] std::vector<BatchName> sortOutBatchNames(
    const std::vector<services::FileName>& names);

}  // namespace kuwake::app
