// copyBytes: memcpy for the short pieces a record is written in (the bytes around a ward
// name, the name itself), without a library call for each: up to 64 bytes go as two
// moves of a fixed width that may overlap, reading and writing only the bytes asked for.
#pragma once

#include <cstddef>
#include <cstring>

namespace kuwake::services {

// The first and the last kWidth bytes: all of any count from kWidth to twice kWidth.
template <std::size_t kWidth>
[[gnu::always_inline]] inline void copyEnds(char* out, const char* from, std::size_t count) {
  std::memcpy(out, from, kWidth);
  std::memcpy(out + count - kWidth, from + count - kWidth, kWidth);
}

// Copies count bytes from `from` to out, which do not overlap; returns out + count. Always
// inlined: a call would cost as much as the copy, and the compiler may weigh it otherwise.
[[gnu::always_inline]] inline char* copyBytes(char* out, const char* from, std::size_t count) {
  // Longest first: a record's text around its ward name is mostly 16 to 64 bytes.
  if (count > 32) {
    if (count <= 64) {
      copyEnds<32>(out, from, count);
    } else {
      std::memcpy(out, from, count);
    }
  } else if (count >= 16) {
    copyEnds<16>(out, from, count);
  } else if (count >= 8) {
    copyEnds<8>(out, from, count);
  } else if (count >= 4) {
    copyEnds<4>(out, from, count);
  } else if (count != 0) {
    out[0] = from[0];
    out[count / 2] = from[count / 2];
    out[count - 1] = from[count - 1];
  }
  return out + count;
}

}  // namespace kuwake::services
