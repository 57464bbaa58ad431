/*
 * Checks that one clock reading gives matching date text, time text and report name, the name
 * joining both texts' digits.
 */
#include "app/report_name.h"

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "support/cp932.h"

namespace kuwake::app {
namespace {

// The zone is pinned to UTC because the expected texts are fixed and local time would shift them.
TEST(ReportName, TwelveDigitsOfOneClockReading) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  const struct {
    std::time_t moment;
    const char* date;
    const char* time;
    const char* name;
  } cases[] = {
      {1167609599, "06/12/31", "23:59:59", "変換結果061231235959.TXT"},  // 2006-12-31 23:59:59
      {1159866902, "06/10/03", "09:15:02", "変換結果061003091502.TXT"},  // 2006-10-03 09:15:02
      {1144832703, "06/04/12", "09:05:03", "変換結果060412090503.TXT"},
  };
  for (const auto& c : cases) {
    const services::ClockReading clock = services::clockTexts(c.moment);
    EXPECT_EQ(clock.dateText, c.date);
    EXPECT_EQ(clock.timeText, c.time);
    // The name is CP932 bytes, so the literal is converted before comparing.
    EXPECT_EQ(reportNameFor(clock), testing::cp932(c.name));
  }
  ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace kuwake::app
