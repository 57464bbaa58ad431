#include "services/text/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kuwake::services {
namespace {

constexpr int kSignificant = 6;

// The leading decimal digits of |value| and its exponent, rounded at the seventh digit.
// The digits come from the exact binary value (glibc prints doubles exactly), so the
// rounding decision is never disturbed by an earlier rounding.
struct Digits {
  std::string digits;  // 1 to 6 digits, no trailing zeros
  int exponent;        // |value| = d1.d2... * 10^exponent
};

Digits significantDigits(double magnitude) {
  char text[160];
  std::snprintf(text, sizeof text, "%.100e", magnitude);
  std::string all;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') all.push_back(*p);
  }
  int exponent = std::atoi(p + 1);
  std::string digits = all.substr(0, kSignificant);
  if (all[kSignificant] >= '5') {
    int i = kSignificant - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
      digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[static_cast<std::size_t>(i)];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

}  // namespace

std::string formatNumber(double value) {
  std::string out(1, std::signbit(value) && value != 0 ? '-' : ' ');
  if (value == 0) return out + "0 ";
  const auto [digits, e] = significantDigits(std::fabs(value));
  const int k = static_cast<int>(digits.size());
  if (e >= 0 && e <= 5) {
    out += digits.substr(0, static_cast<std::size_t>(std::min(k, e + 1)));
    if (k < e + 1) out.append(static_cast<std::size_t>(e + 1 - k), '0');
    if (k > e + 1) out.append(".").append(digits, static_cast<std::size_t>(e + 1));
  } else if (e < 0 && -e - 1 + k <= kSignificant) {
    out.append(".").append(static_cast<std::size_t>(-e - 1), '0').append(digits);
  } else {
    out += digits.substr(0, 1);
    if (k > 1) out.append(".").append(digits, 1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    out += exponent;
  }
  return out + " ";
}

}  // namespace kuwake::services
