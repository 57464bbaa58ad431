/*
 * Converts test text between UTF-8 and CP932 by way of UTF-16, aborting the test program when
 * either step would lose or replace a character. Each step asks for the needed length first and
 * converts second.
 */
#include "support/cp932.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace kuwake::testing {
namespace {

// Through UTF-16 with the code pages themselves, whatever the system's ANSI code page.
std::string convert(std::string_view in, UINT to, UINT from) {
  // The Windows calls reject a length of 0, which would look like a failed conversion.
  if (in.empty()) return {};
  const int inSize = static_cast<int>(in.size());
  const int wideLength = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(), inSize,
                                             nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  BOOL usedDefault = FALSE;
  // For UTF-8 output WideCharToMultiByte accepts neither a used-default pointer nor the best-fit
  // flag, so both are left out there.
  BOOL* usedDefaultOrNull = to == CP_UTF8 ? nullptr : &usedDefault;
  // Without this flag a character outside CP932 could turn into a similar one without usedDefault
  // being set.
  const DWORD flags = to == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  // The length is tested first, so invalid input, which gives 0, never reaches the second call.
  if (wideLength <= 0 ||
      MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, in.data(), inSize, wide.data(),
                          wideLength) != wideLength) {
    std::fprintf(stderr, "test text cannot be converted\n");
    std::abort();
  }
  const int outLength = WideCharToMultiByte(to, flags, wide.data(), wideLength, nullptr, 0,
                                            nullptr, usedDefaultOrNull);
  std::string out(static_cast<std::size_t>(outLength), '\0');
  WideCharToMultiByte(to, flags, wide.data(), wideLength, out.data(), outLength, nullptr,
                      usedDefaultOrNull);
  if (outLength <= 0 || usedDefault) {
    std::fprintf(stderr, "test text cannot be converted\n");
    std::abort();
  }
  return out;
}

}  // namespace

std::string cp932(std::string_view utf8Text) { return convert(utf8Text, 932, CP_UTF8); }
std::string utf8(std::string_view cp932Bytes) { return convert(cp932Bytes, CP_UTF8, 932); }

}  // namespace kuwake::testing
