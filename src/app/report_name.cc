/*
 * Builds a report's file name from the digits of one clock reading.
 */
#include "app/report_name.h"

namespace kuwake::app {
namespace {

std::string digitsOnly(std::string_view text) {
  std::string digits;
  for (const char byte : text) {
    // Any other byte is dropped, so "24/05/01" would give "240501".
    if (byte >= '0' && byte <= '9') digits.push_back(byte);
  }
  return digits;
}

}  // namespace

std::string reportNameFor(const services::ClockReading& clock, int number) {
  std::string name = "変換結果" + digitsOnly(clock.dateText) + digitsOnly(clock.timeText);
  if (number > 1) name += "_" + std::to_string(number);
  return name + ".TXT";
}

}  // namespace kuwake::app
