/*
 * Formats local time as two-digit fields; the current time goes through the same formatter.
 */
#include "services/process/clock.h"

#include <cstdio>

namespace kuwake::services {

ClockReading clockTexts(std::time_t moment) {
  const std::tm local = localCalendarTime(moment);
  char date[48];
  char time[48];
  // tm_year counts from 1900 and tm_mon from 0: in March 2024, 124 % 100 gives "24" and 2 + 1
  // gives "03".
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", local.tm_year % 100, local.tm_mon + 1,
                local.tm_mday);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return {date, time};
}

ClockReading readClock() { return clockTexts(std::time(nullptr)); }

}  // namespace kuwake::services
