// Test helper: the bytes of a CP932 character number, for the codec's table tests.
#pragma once

#include <string>

#include "services/text/cp932_unicode.h"

namespace kuwake::testing {

// One byte below 0x100, else the lead byte and the trail byte.
[[nodiscard]] inline std::string codeBytes(services::Cp932Code code) {
  if (code <= 0xFF) return std::string(1, static_cast<char>(code));
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace kuwake::testing
