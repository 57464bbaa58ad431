#include "services/text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

// allDigits: the leading digits of the exact expansion, at least kSignificant + 1 of them
// (zeros past its end), the first not 0; exponent: that of the first.
Digits roundedDigits(const std::string& allDigits, int exponent) {
  std::string digits = allDigits.substr(0, kSignificant);
  if (allDigits[kSignificant] >= '5') {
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

Digits significantDigits(double magnitude) {
  // A whole number, as every count is, has its exact digits in its integer: far cheaper
  // than printing the double.
  if (magnitude < 0x1p53 && magnitude == std::floor(magnitude)) {
    char text[24];
    const auto [end, error] = std::to_chars(text, text + sizeof text,
                                            static_cast<std::uint64_t>(magnitude));
    std::string all(text, end);
    const int exponent = static_cast<int>(all.size()) - 1;
    if (all.size() <= kSignificant) all.resize(kSignificant + 1, '0');
    return roundedDigits(all, exponent);
  }
  char text[160];
  std::snprintf(text, sizeof text, "%.100e", magnitude);
  std::string all;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') all.push_back(*p);
  }
  return roundedDigits(all, std::atoi(p + 1));
}

}  // namespace

std::string formatNumber(double value) {
  // A whole number below a million, as nearly every count is, is its digits between the
  // blanks: the rules below give just that, at many times the cost.
  if (value >= 0 && value < 1e6 && value == std::floor(value)) {
    char text[8] = {' '};
    char* end = std::to_chars(text + 1, text + 7, static_cast<std::uint32_t>(value)).ptr;
    *end++ = ' ';
    return std::string(text, end);
  }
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
