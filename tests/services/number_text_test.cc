#include "services/number_text.h"

#include <gtest/gtest.h>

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
  // A single-precision count would stop at 16777216; 64-bit counts keep going.
  EXPECT_EQ(formatNumber(16777217.0), " 1.67772E+07 ");
  EXPECT_EQ(formatNumber(123456789012.0), " 1.23457E+11 ");
}

}  // namespace
}  // namespace kuwake::services
