// The local clock as the program shows it: "yy/mm/dd" and "hh:mm:ss".
#pragma once

#include <ctime>
#include <string>

namespace kuwake::services {

struct ClockReading {
  std::string dateText;  // year modulo 100, month, day
  std::string timeText;  // hour (0 to 23), minute, second
};

// One reading of the local clock, so that date and time belong to the same second.
[[nodiscard]] ClockReading readClock();
// The texts for a given moment, in local time.
[[nodiscard]] ClockReading clockTexts(std::time_t moment);

}  // namespace kuwake::services
