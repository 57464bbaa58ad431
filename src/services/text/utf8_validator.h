// Utf8Validator: whether a byte stream, fed in pieces of any size, is well-formed UTF-8 from
// start to end, and whether it holds a character beyond ASCII. It checks sixteen bytes at
// a time and stops looking at the first sequence that is not UTF-8, so that text in
// another encoding costs next to nothing.
#pragma once

#include <cstdint>
#include <string_view>

namespace kuwake::services {

class Utf8Validator {
 public:
  // Takes the next bytes of the stream. False once the stream is known not to be UTF-8;
  // from then on feeding does nothing.
  bool feed(std::string_view bytes);

  // After the last piece: the whole stream was well-formed, no sequence cut off at its end.
  [[nodiscard]] bool valid() const { return !failed_ && pending_ == 0; }
  // Whether a byte that cannot continue the stream as UTF-8 was met.
  [[nodiscard]] bool failed() const { return failed_; }
  // Whether a sequence of two to four bytes was met (so far, while valid).
  [[nodiscard]] bool sawMultiByte() const { return sawMultiByte_; }

  // The block check that feed runs, public so that each form can be checked on any machine
  // that runs it: the bytes from at in whole blocks of sixteen, with the three before at,
  // which must be readable and end no sequence early. Returns the end of the blocks, or
  // nullptr when a byte in them breaks the rules; sawHigh is set when one from 80 up was
  // there. wide: in blocks of thirty-two as far as they go, only where wideBlocks().
  [[nodiscard]] static const char* checkedUpTo(const char* at, const char* end, bool& sawHigh,
                                               bool wide);
  // Whether this machine's processor runs the wide form (AVX2).
  [[nodiscard]] static bool wideBlocks();

 private:
  // One byte of the stream, by the sequence rules; false (and failed) when it breaks them.
  bool takeByte(unsigned char byte);

  bool failed_ = false;
  bool sawMultiByte_ = false;
  // Continuation bytes still owed by the sequence in progress, and the range allowed for
  // the next one.
  std::uint8_t pending_ = 0;
  std::uint8_t nextLow_ = 0x80;
  std::uint8_t nextHigh_ = 0xBF;
};

}  // namespace kuwake::services
