#include "support/cp932.h"

#include <iconv.h>

#include <cstdio>
#include <cstdlib>

namespace kuwake::testing {
namespace {

std::string convert(std::string_view in, const char* to, const char* from) {
  iconv_t handle = iconv_open(to, from);
  if (handle == reinterpret_cast<iconv_t>(-1)) std::abort();
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  if (iconv(handle, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
    std::fprintf(stderr, "test text cannot be converted\n");
    std::abort();
  }
  iconv_close(handle);
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace

std::string cp932(std::string_view utf8Text) { return convert(utf8Text, "CP932", "UTF-8"); }
std::string utf8(std::string_view cp932Bytes) { return convert(cp932Bytes, "UTF-8", "CP932"); }

}  // namespace kuwake::testing
