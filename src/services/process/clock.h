// The local clock as the program shows it: "yy/mm/dd" and "hh:mm:ss"; and a steady clock
// for spacing out console writes.
#pragma once

#include <cstdint>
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
// The calendar time of a moment in the local time zone.
[[nodiscard]] std::tm localCalendarTime(std::time_t moment);

// A clock that never goes back, in nanoseconds from an arbitrary start; a resolution of a
// few milliseconds is enough for what it spaces out.
[[nodiscard]] std::int64_t steadyNanoseconds();

}  // namespace kuwake::services
