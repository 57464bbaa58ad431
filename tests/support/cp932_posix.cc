/*
 * Converts test text between UTF-8 and CP932 with iconv. The public functions differ in how they
 * treat a refusal: cp932 and utf8 end the test program, iconvCp932 returns none.
 */
#include "support/cp932.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>

namespace kuwake::testing {
namespace {

std::optional<std::string> convert(std::string_view in, const char* to, const char* from) {
  iconv_t handle = iconv_open(to, from);
  if (handle == reinterpret_cast<iconv_t>(-1)) std::abort();
  // Four output bytes per input byte is ample both ways: a one-byte half-width kana becomes three
  // in UTF-8. The extra 4 keep the buffer non-empty for empty input.
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  // iconv moves dst forward and lowers dstLeft, and stops with -1 at the first character it cannot
  // convert, so a partial result is never returned.
  const bool converted = iconv(handle, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1);
  iconv_close(handle);
  if (!converted) return std::nullopt;
  // Cuts the unused tail: 三 is 3 bytes in, 16 reserved, 14 left, so 2 remain.
  out.resize(out.size() - dstLeft);
  return out;
}

std::string convertOrAbort(std::string_view in, const char* to, const char* from) {
  std::optional<std::string> out = convert(in, to, from);
  if (!out) {
    std::fprintf(stderr, "test text cannot be converted\n");
    std::abort();
  }
  return *std::move(out);
}

}  // namespace

std::string cp932(std::string_view utf8Text) { return convertOrAbort(utf8Text, "CP932", "UTF-8"); }
std::string utf8(std::string_view cp932Bytes) { return convertOrAbort(cp932Bytes, "UTF-8", "CP932"); }
std::optional<std::string> iconvCp932(std::string_view utf8Text) {
  return convert(utf8Text, "CP932", "UTF-8");
}

}  // namespace kuwake::testing
