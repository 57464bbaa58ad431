#include "services/text/number_text.h"

#include <cmath>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "run/run_counters.h"

namespace kuwake::services {
namespace {

TEST(FormatNumber, SignDigitsAndTrailingBlank) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, " 0 "},
      {7, " 7 "},
      {120, " 120 "},
      {999999, " 999999 "},
      {1000000, " 1E+06 "},
      {1234567, " 1.23457E+06 "},
      {1234565, " 1.23457E+06 "},  // the seventh digit 5 rounds up, not to even
      {999999.7, " 1E+06 "},       // the carry raises the exponent
      {1234.5, " 1234.5 "},
      {-5, "-5 "},
      {0.5, " .5 "},
      {0.001234, " .001234 "},
      {0.0001234, " 1.234E-04 "},
      {16777216, " 1.67772E+07 "},
      {25, " 25 "},
      {1e100, " 1E+100 "},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, ExactCountsBeyondSinglePrecision) {
  // The seventh digit is a 5 that rounds up; in single precision the value is 1000004992,
  // whose seventh digit rounds down to " 1E+09 ".
  EXPECT_EQ(formatNumber(1000005000.0), " 1.00001E+09 ");
  // The running totals go past 2^32: a 32-bit count would have wrapped round to 1.
  run::RunCounters counters;
  counters.total = (std::uint64_t{1} << 32) + 1;
  EXPECT_EQ(formatNumber(static_cast<double>(counters.total)), " 4.29497E+09 ");
}

// Whole numbers take their digits from the integer; every other number from printing the
// double exactly. A whole number made a hair larger (the next double, short of the next
// whole number) goes the second way, with the same first seven digits.
TEST(FormatNumber, WholeNumbersAgreeWithTheExactExpansion) {
  std::mt19937_64 random(5);
  for (int round = 0; round < 20000; ++round) {
    const int digits = 1 + static_cast<int>(random() % 15);
    std::uint64_t whole = random() % 1000000000000000;
    for (int k = digits; k < 15; ++k) whole /= 10;
    if (round % 3 == 0) whole = whole / 1000 * 1000 + 999;  // carries at the seventh digit
    if (whole == 0) continue;
    const double value = static_cast<double>(whole);
    const double nudged = std::nextafter(value, value + 1);
    EXPECT_EQ(formatNumber(value), formatNumber(nudged)) << whole;
  }
  // Below a million the digits come straight from the integer: every such number of one
  // to four digits, and the last thousand before the exponent form.
  for (std::uint64_t whole = 1; whole < 1000000;
       whole += whole < 10000 || whole >= 999000 ? 1 : 997) {
    const double value = static_cast<double>(whole);
    EXPECT_EQ(formatNumber(value), formatNumber(std::nextafter(value, value + 1))) << whole;
  }
}

}  // namespace
}  // namespace kuwake::services
