// The names of a batch as the command line gives them (on Windows, with each pattern
// already expanded to the names it matches), sorted out before any is converted. A name
// with "*" or "?" is a pattern nothing matched, as a shell passes it on: it names no
// file. A name that is an output of another name of the batch (X_NEW.csv or X_x.csv beside
// X.csv) is passed over, so that "kuwake *.csv" run again does not convert what it wrote.
#pragma once

#include <string>
#include <vector>

namespace kuwake::app {

struct BatchName {
  enum class Kind { kSource, kPattern, kOutput };
  std::string name;
  Kind kind = Kind::kSource;
  std::string outputOf;  // for kOutput: the name of the batch whose output it is
};

// The names in their order, each sorted out.
[[nodiscard]] std::vector<BatchName> sortOutBatchNames(const std::vector<std::string>& names);

}  // namespace kuwake::app
