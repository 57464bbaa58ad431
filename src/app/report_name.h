// The report file's name: "変換結果" + the 12 digits yymmddhhmmss of one clock reading + ".TXT";
// a batch whose name is taken goes on to "_2", "_3" ... before ".TXT".
#pragma once

#include <string>

#include "services/process/clock.h"

namespace kuwake::app {

// number 1 is the plain name, 2 and more carry "_" and the number. REQUIRES: number >= 1.
[[nodiscard]] std::string reportNameFor(const services::ClockReading& clock, int number = 1);

}  // namespace kuwake::app
