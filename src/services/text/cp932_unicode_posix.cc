#include <iconv.h>

#include <cerrno>

#include "services/failure.h"
#include "services/os_error.h"
#include "services/text/cp932_unicode.h"

namespace kuwake::services {

std::optional<std::string> decodeCp932(std::string_view cp932) {
  static const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);
  // One descriptor for the process: the tables are made from some eleven thousand calls.
  // Without it nothing can be decoded, which is no answer about the bytes: a failure, and
  // the next call tries again.
  static iconv_t handle = kNoHandle;
  if (handle == kNoHandle) {
    handle = iconv_open("UTF-8", "CP932");
    if (handle == kNoHandle) throw Failure::fatal(conversionErrorCodeFor(errno));
  }
  std::string out(cp932.size() * 3, '\0');
  char* src = const_cast<char*>(cp932.data());
  std::size_t srcLeft = cp932.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  if (iconv(handle, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
    // Only a byte sequence that is no CP932 character (or one cut short) says so.
    if (errno == EILSEQ || errno == EINVAL) return std::nullopt;
    throw Failure::fatal(errorCodeFor(errno));
  }
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace kuwake::services
