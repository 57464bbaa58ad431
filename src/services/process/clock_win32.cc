#include "services/process/clock.h"

#include <windows.h>

namespace kuwake::services {

std::tm localCalendarTime(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  return local;
}

std::int64_t steadyNanoseconds() {
  // Milliseconds that never go back, read without asking the hardware.
  return static_cast<std::int64_t>(GetTickCount64()) * 1'000'000;
}

}  // namespace kuwake::services
