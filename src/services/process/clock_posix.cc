#include "services/process/clock.h"

#include <time.h>

namespace kuwake::services {

std::tm localCalendarTime(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return local;
}

std::int64_t steadyNanoseconds() {
  struct timespec now {};
  // The coarse clock is read without asking the hardware, and a few milliseconds of
  // resolution are plenty for spacing out progress writes.
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace kuwake::services
