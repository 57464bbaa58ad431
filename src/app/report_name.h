// The report file's name: "変換結果" + the 12 digits yymmddhhmmss of one clock reading + ".TXT".
#pragma once

#include <string>

#include "services/process/clock.h"

namespace kuwake::app {

[[nodiscard]] std::string reportNameFor(const services::ClockReading& clock);

}  // namespace kuwake::app
