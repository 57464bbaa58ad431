// A file name as Explorer's "copy as path" and a drop onto the console window give it: in
// one pair of double quotes, which are no part of the name. Typed names and the lines of a
// list file are taken so.
#pragma once

#include "services/text/file_name.h"

namespace kuwake::app {

// name without one pair of double quotes around it; any other name as it stands.
[[nodiscard]] services::FileName withoutQuotes(const services::FileName& name);

}  // namespace kuwake::app
