// How a number becomes text on the console and in files: a sign position, at most six
// significant digits (the seventh digit of the exact value rounds half up), exponent form
// outside the fixed range, and one trailing blank.
#pragma once

#include <string>

namespace kuwake::services {

[[nodiscard]] std::string formatNumber(double value);

}  // namespace kuwake::services
